// Mand.prm and the Mand.deep beside it as Save Parm leaves them, for tests that
// load views held deep: the doubles in the one, and in the other the view
// whose centre pixel shows a given point at a given magnification (decimal, at
// any depth; "0x1p3330" too), written apart from the program's own code for the view.
#pragma once
#include <mpfr.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "files/prm.h"

inline std::string HexBytes(const uint8_t *bytes, int32_t size) {
  std::string hex;
  for (int32_t i = 0; i < size; ++i)
    hex += "0123456789abcdef"[bytes[i] >> 4], hex += "0123456789abcdef"[bytes[i] & 15];
  return hex;
}

// In the current folder.
inline void WriteDeepParm(const PrmView &doubles, const std::string &re, const std::string &im,
                          const std::string &mag) {
  uint8_t bytes[PrmSize];
  EncodePrm(doubles, bytes);
  std::ofstream("Mand.prm", std::ios::binary).write(reinterpret_cast<const char *>(bytes), PrmSize);
  mpfr_t m, p;
  mpfr_init2(m, 200);
  mpfr_set_str(m, mag.c_str(), 0, MPFR_RNDN);
  mpfr_init2(p, mpfr_get_exp(m) + 200);
  std::string view;
  // The point at pixel (0, 0): the centre less (hWidth + hHeight i) / mag.
  for (auto [text, at] : {std::pair{&re, doubles.hWidth}, {&im, doubles.hHeight}}) {
    mpfr_set_d(p, -at, MPFR_RNDN);
    mpfr_div(p, p, m, MPFR_RNDN);
    mpfr_t c;
    mpfr_init2(c, mpfr_get_prec(p));
    mpfr_set_str(c, text->c_str(), 0, MPFR_RNDN);
    mpfr_add(p, p, c, MPFR_RNDN);
    mpfr_clear(c);
    char *hex = nullptr;
    mpfr_asprintf(&hex, "%Ra", p);
    view += std::string(hex) + " ";
    mpfr_free_str(hex);
  }
  char *hex = nullptr;
  mpfr_asprintf(&hex, "%Ra", m);
  view += hex;
  mpfr_free_str(hex);
  mpfr_clears(m, p, static_cast<mpfr_ptr>(nullptr));
  std::ofstream("Mand.deep") << "orvi deep view\nprm " << HexBytes(bytes, PrmSize) << "\nview "
                             << view << "\n";
}
