// The menu strip of the drawing window, all written by MenuSet.
//
// Names:
//   ProjMenu, CountMenu,  the four menus: Project, Maximum Count, Changes,
//   ChangeMenu, PowerMenu Fractional Power, in the strip's order
//   MI1x, IT1x            Project's items and their texts
//   MI3x, IT3x            Maximum Count's
//   MI4x, IT4x            Changes'
//   MI2x, IT2x            Fractional Power's (the records keep their first
//                         numbering, not the menus' places)
//   MenWidth, LeftPos     the width of the menu being laid out and its left edge
#pragma once
#include <cstdint>

#include "intuition.h"

extern Menu ProjMenu, CountMenu, ChangeMenu, PowerMenu;
extern MenuItem MI11, MI12, MI13, MI14, MI15, MI16, MI17;
extern MenuItem MI31, MI32, MI33, MI34;
extern MenuItem MI41, MI42, MI43, MI44, MI45, MI46, MI47;
extern MenuItem MI21, MI22, MI23, MI24, MI25, MI26;
extern IntuiText IT11, IT12, IT13, IT14, IT15, IT16, IT17;
extern IntuiText IT31, IT32, IT33, IT34;
extern IntuiText IT41, IT42, IT43, IT44, IT45, IT46, IT47;
extern IntuiText IT21, IT22, IT23, IT24, IT25, IT26;
extern IntuiText DummyText;
extern uint16_t MenWidth, LeftPos;
constexpr uint16_t MenFlg = MENUENABLED | MIDRAWN;
constexpr uint16_t DefFlg = ITEMTEXT | COMMSEQ | ITEMENABLED | HIGHCOMP;

// The code the strip sends for a pick: no sub-item, the item's place in its menu
// and the menu's place in the strip. The codes below follow the label tables of
// menus.cpp, menu by menu and item by item; a command's code is found by its label.
constexpr uint16_t MenuPick(uint16_t menu, uint16_t item) {
  return static_cast<uint16_t>(NOSUB << 11 | item << 5 | menu);
}
enum : uint16_t { MenuProject, MenuCount, MenuChanges, MenuPower };

constexpr uint16_t CodeAbout = MenuPick(MenuProject, 0);    // "About"
constexpr uint16_t CodeRedraw = MenuPick(MenuProject, 1);   // "Redraw(Same P)": a new image
constexpr uint16_t CodeSaveBmp = MenuPick(MenuProject, 2);  // "Save Image (bmp)"
constexpr uint16_t CodeSaveIff = MenuPick(MenuProject, 3);  // "Save Image (iff)"
constexpr uint16_t CodeSavePrm = MenuPick(MenuProject, 4);  // "Save Parm"
constexpr uint16_t CodeLoadPrm = MenuPick(MenuProject, 5);  // "Load Parm"
constexpr uint16_t CodeQuit = MenuPick(MenuProject, 6);     // "Quit"

constexpr uint16_t CodeCountUp = MenuPick(MenuCount, 0);      // "Increase by 8"
constexpr uint16_t CodeCountDown = MenuPick(MenuCount, 1);    // "Decrease by 8"
constexpr uint16_t CodeCountDouble = MenuPick(MenuCount, 2);  // "Double"
constexpr uint16_t CodeCountHalve = MenuPick(MenuCount, 3);   // "Halve"

constexpr uint16_t CodeZoom = MenuPick(MenuChanges, 0);       // "Zoom"
constexpr uint16_t CodeRestore = MenuPick(MenuChanges, 1);    // "Restore"
constexpr uint16_t CodePowerDown = MenuPick(MenuChanges, 2);  // "Power Down"
constexpr uint16_t CodePowerUp = MenuPick(MenuChanges, 3);    // "Power Up"
constexpr uint16_t CodeMagnify = MenuPick(MenuChanges, 4);    // "Magnify"
constexpr uint16_t CodeReduce = MenuPick(MenuChanges, 5);     // "Reduce"
constexpr uint16_t CodePalette = MenuPick(MenuChanges, 6);    // "Palette"

constexpr uint16_t CodeSizeTenth = MenuPick(MenuPower, 0);     // "Set Increment Size to 0.1"
constexpr uint16_t CodeSizeZero = MenuPick(MenuPower, 1);      // "Set Increment Size to 0"
constexpr uint16_t CodeSizeDivide = MenuPick(MenuPower, 2);    // "Divide Increment Size by 10"
constexpr uint16_t CodeSizeMultiply = MenuPick(MenuPower, 3);  // "Multiply Increment Size by 10"
constexpr uint16_t CodeFractionUp = MenuPick(MenuPower, 4);    // "Increment Fraction by Size"
constexpr uint16_t CodeFractionDown = MenuPick(MenuPower, 5);  // "Decrement Fraction by Size"

// The decoders. Any code with a sub-item field is a pick (MENUNULL among them,
// which names no menu the strip has).
constexpr bool IsMenuPick(uint16_t code) { return (code & 0xF800) != 0; }
constexpr uint16_t MenuOf(uint16_t code) { return MENUNUM(code); }
constexpr uint16_t ItemOf(uint16_t code) { return ITEMNUM(code); }
// The same item of the same menu as pick.
constexpr bool IsPick(uint16_t code, uint16_t pick) {
  return MenuOf(code) == MenuOf(pick) && ItemOf(code) == ItemOf(pick);
}

// Builds the strip and attaches it to the drawing window (the second half of
// ScreenSet).
void MenuSet();
// The label of the item a pick names ("Power Up"), or "" for none.
const char *PickLabel(uint16_t code);
