// The table of menus and keys that the manual page and the page are made from
// (packaging/menus.txt) is the strip the program builds: the same menus, items
// and Right-Amiga keys, in the same order.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "display/menus.h"
#include "display/windows.h"
#include "test_display_machine.h"

namespace {

struct Row {
  std::string menu, item, key;
};

std::vector<Row> Documented() {
  std::vector<Row> rows;
  std::ifstream in(ORVI_SOURCE "/packaging/menus.txt");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const size_t a = line.find('\t'), b = line.find('\t', a + 1), c = line.find('\t', b + 1);
    EXPECT_NE(c, std::string::npos) << "not four fields: " << line;
    if (c == std::string::npos) continue;
    rows.push_back({line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1, c - b - 1)});
  }
  return rows;
}

std::vector<Row> Built() {
  std::vector<Row> rows;
  for (Menu *menu = IntWindow->MenuStrip; menu; menu = menu->NextMenu)
    for (MenuItem *item = menu->FirstItem; item; item = item->NextItem)
      rows.push_back({menu->MenuName, static_cast<IntuiText *>(item->ItemFill)->IText,
                      std::string(1, item->Command)});
  return rows;
}

}  // namespace

class PackagingMenus : public DisplayTest {};

TEST_F(PackagingMenus, TheDocumentedTableIsTheProgramsStrip) {
  ASSERT_TRUE(Start("800x600x8"));
  WindowSet();
  ScreenSet();
  ASSERT_NE(IntWindow, nullptr);
  const std::vector<Row> documented = Documented(), built = Built();
  ASSERT_EQ(documented.size(), built.size());
  for (size_t i = 0; i < built.size(); ++i) {
    SCOPED_TRACE(built[i].menu + " > " + built[i].item);
    EXPECT_EQ(documented[i].menu, built[i].menu);
    EXPECT_EQ(documented[i].item, built[i].item);
    EXPECT_EQ(documented[i].key, built[i].key);
  }
}
