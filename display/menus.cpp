// The drawing window's menu strip: four menus, each item with its Right-Amiga key.
#include "display/menus.h"

#include "display/windows.h"

// Intuition reads these records in place for as long as the strip is attached, so they have static
// storage.
Menu ProjMenu, CountMenu, ChangeMenu, PowerMenu;
MenuItem MI11, MI12, MI13, MI14, MI15, MI16, MI17;
MenuItem MI31, MI32, MI33, MI34;
MenuItem MI41, MI42, MI43, MI44, MI45, MI46, MI47;
MenuItem MI21, MI22, MI23, MI24, MI25, MI26;
IntuiText IT11, IT12, IT13, IT14, IT15, IT16, IT17;
IntuiText IT31, IT32, IT33, IT34;
IntuiText IT41, IT42, IT43, IT44, IT45, IT46, IT47;
IntuiText IT21, IT22, IT23, IT24, IT25, IT26;
IntuiText DummyText;
uint16_t MenWidth, LeftPos;

namespace {

// One menu's items: the records, their texts, labels and keys, in menu order.
struct ItemTable {
  // The arrays run in parallel: entry i of each, and character i of keys, describe item i, and
  // count must match them all.
  MenuItem *const *items;
  IntuiText *const *texts;
  const char *const *labels;
  const char *keys;
  int count;
};

// An item's place here is the item number in its pick code, so a new order needs the codes of
// menus.h changed with it: "Save Parm" is entry 4, has the key L and answers to CodeSavePrm.
MenuItem *const ProjItems[] = {&MI11, &MI12, &MI13, &MI14, &MI15, &MI16, &MI17};
IntuiText *const ProjTexts[] = {&IT11, &IT12, &IT13, &IT14, &IT15, &IT16, &IT17};
const char *const ProjLabels[] = {"About",     "Redraw(Same P)", "Save Image (bmp)",
                                  "Save Image (iff)", "Save Parm", "Load Parm", "Quit"};
constexpr ItemTable ProjTable = {ProjItems, ProjTexts, ProjLabels, "APSILNQ", 7};

MenuItem *const CountItems[] = {&MI31, &MI32, &MI33, &MI34};
IntuiText *const CountTexts[] = {&IT31, &IT32, &IT33, &IT34};
const char *const CountLabels[] = {"Increase by 8", "Decrease by 8", "Double", "Halve"};
constexpr ItemTable CountTable = {CountItems, CountTexts, CountLabels, "+-DH", 4};

MenuItem *const ChangeItems[] = {&MI41, &MI42, &MI43, &MI44, &MI45, &MI46, &MI47};
IntuiText *const ChangeTexts[] = {&IT41, &IT42, &IT43, &IT44, &IT45, &IT46, &IT47};
const char *const ChangeLabels[] = {"Zoom",    "Restore", "Power Down", "Power Up",
                                    "Magnify", "Reduce",  "Palette"};
constexpr ItemTable ChangeTable = {ChangeItems, ChangeTexts, ChangeLabels, "ZR><UEY", 7};

MenuItem *const PowerItems[] = {&MI21, &MI22, &MI23, &MI24, &MI25, &MI26};
IntuiText *const PowerTexts[] = {&IT21, &IT22, &IT23, &IT24, &IT25, &IT26};
const char *const PowerLabels[] = {"Set Increment Size to 0.1",     "Set Increment Size to 0",
                                   "Divide Increment Size by 10",   "Multiply Increment Size by 10",
                                   "Increment Fraction by Size",    "Decrement Fraction by Size"};
constexpr ItemTable PowerTable = {PowerItems, PowerTexts, PowerLabels, ".0/x^\\", 6};

// The pixel width of a text in the screen's font.
uint16_t Measure(const char *text) {
  DummyText.IText = text;
  return static_cast<uint16_t>(IntuiTextLength(&DummyText));
}

void SetMenu(Menu &menu, const char *name, uint16_t left, Menu *next) {
  menu.NextMenu = next;
  menu.LeftEdge = static_cast<int16_t>(left);
  menu.TopEdge = 0;
  // MenWidth is a hidden input: the title's width has to be measured just before the call.
  menu.Width = static_cast<int16_t>(MenWidth);
  menu.Height = static_cast<int16_t>(FontHeight);
  menu.Flags = MenFlg;
  menu.MenuName = name;
}

void SetText(IntuiText &text, const char *label) {
  text.FrontPen = 3;
  text.BackPen = 0;
  text.DrawMode = JAM1;
  text.LeftEdge = 0;
  text.TopEdge = 0;
  text.ITextFont = nullptr;
  text.IText = label;
  text.NextText = nullptr;
}

void SetItem(MenuItem &item, int index, IntuiText &text, char key, MenuItem *next) {
  item.NextItem = next;
  item.LeftEdge = 0;
  item.TopEdge = static_cast<int16_t>(index * FontHeight);
  item.Width = static_cast<int16_t>(MenWidth);
  item.Height = static_cast<int16_t>(FontHeight);
  item.Flags = DefFlg;
  item.MutualExclude = 0;
  // ITEMTEXT in the flags makes Intuition read ItemFill as an IntuiText; HIGHCOMP highlights by
  // complementing the box, so SelectFill stays null.
  item.ItemFill = &text;
  item.SelectFill = nullptr;
  item.Command = key;
  item.SubItem = nullptr;
}

// The menu's items, MenWidth wide, chained in table order.
void SetItems(Menu &menu, const ItemTable &table) {
  // Entry 0 is read before the count is looked at, so a table needs at least one item.
  menu.FirstItem = table.items[0];
  for (int i = 0; i < table.count; ++i) {
    MenuItem *next = i + 1 < table.count ? table.items[i + 1] : nullptr;
    SetItem(*table.items[i], i, *table.texts[i], table.keys[i], next);
    SetText(*table.texts[i], table.labels[i]);
  }
}

}  // namespace

// Each title is measured with room to spare, each item box with room for the
// shortcut shown at its right; the titles after the first start where the item
// box of the menu before them ends.
void MenuSet() {
  // Measure uses this font, so it is set before the first measurement.
  DummyText.ITextFont = DefFont;
  MenWidth = Measure("Project__");
  // The next menu is linked by address before its fields are filled, which works because the strip
  // is attached only at the end.
  SetMenu(ProjMenu, "Project", 20, &CountMenu);
  MenWidth = Measure("Redraw(Same P)___________");
  SetItems(ProjMenu, ProjTable);

  LeftPos = MenWidth;
  MenWidth = Measure("Maximum Count__");
  SetMenu(CountMenu, "Maximum Count", LeftPos, &ChangeMenu);
  MenWidth = Measure("Decrease by 8_________");
  SetItems(CountMenu, CountTable);

  // MenWidth still holds the item box's width here, so this comes before the next Measure: boxes
  // of 200 and 176 put Changes at 376.
  LeftPos += MenWidth;
  MenWidth = Measure("Changes___");
  SetMenu(ChangeMenu, "Changes", LeftPos, &PowerMenu);
  MenWidth = Measure("Power down_________");
  SetItems(ChangeMenu, ChangeTable);

  LeftPos += MenWidth;
  MenWidth = Measure("Fractional Power_____");
  SetMenu(PowerMenu, "Fractional Power", LeftPos, nullptr);
  // This text is separate from the label table, so a label longer than it needs a change here too.
  MenWidth = Measure("Multiply increment size by 10_________");
  SetItems(PowerMenu, PowerTable);

  SetMenuStrip(IntWindow, &ProjMenu);
}

const char *PickLabel(uint16_t code) {
  static const ItemTable *const tables[] = {&ProjTable, &CountTable, &ChangeTable, &PowerTable};
  // The first test passes any code with sub-item bits, even MENUNULL, whose menu number 31 the
  // second test turns away before it can index the tables.
  if (!IsMenuPick(code) || MenuOf(code) > MenuPower) return "";
  const ItemTable &table = *tables[MenuOf(code)];
  // CodePowerUp is menu 2, item 3, hence "Power Up"; an item number past the menu's last gives the
  // empty label.
  return ItemOf(code) < table.count ? table.labels[ItemOf(code)] : "";
}
