// The texts of the status line, apart from the clock and the backends so that
// they can be checked on their own. Not for the program: its include folder is the status line's.
#pragma once
#include <string>

namespace host {

constexpr const char *kBeyondPrecision =
    "beyond the precision of doubles: the image no longer shows detail";
constexpr const char *kDeepPath = "deep zoom: drawn by perturbation from an MPFR reference orbit";

// "Drawing line 12 of 251, 0.4 s"
std::string DrawingText(int line, int lines, double seconds);
std::string DoneText(double seconds);
// "power 2, count 32, magnification 128" (the magnification in three figures
// once it is large: "2.15e9").
std::string FactsText(double power, int count, double magnification);
// The same of a magnification given as text ("1.23e+1000").
std::string FactsText(double power, int count, const std::string &scale);
// "Saved Mand8.bmp (989 x 729) in /path" for a file just completed: the size from
// the picture's own header (BMP, IFF ILBM, PNG), none for other files. Where saves
// are offered as downloads (the page), "...: offered as a download" instead.
std::string SavedText(const std::string &path, bool download = false);

}  // namespace host
