// The menu strip of the drawing window.
#pragma once
#include <cstdint>
#include "host/intuition.h"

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

// Builds the strip and attaches it to the drawing window (the second half of
// ScreenSet).
void MenuSet();
