// The command line of orvi render: what each option takes, and what is refused
// with which words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/command.h"
#include "batch/source.h"

namespace {

// Runs ParseRenderArgs as main would, with "render" put in front as the first argument. args is
// taken by value because argv needs writable characters: the pointers lead into this copy's
// strings and last only as long as the call. The help flag is dropped, so a test here sees only
// the result, the job and the error.
bool Parse(std::vector<std::string> args, RenderJob &job, std::string &error) {
  // This has to come before argv is filled: an insertion moves the strings, and pointers taken
  // earlier could then lead to the wrong text or to freed memory.
  args.insert(args.begin(), "render");
  std::vector<char *> argv;
  // The loop variable must be a reference; with a copy, each pointer would dangle after its turn
  // of the loop.
  for (std::string &a : args) argv.push_back(a.data());
  bool help = false;
  return ParseRenderArgs(static_cast<int>(argv.size()), argv.data(), job, help, error);
}

TEST(BatchCommand, OptionsTakeTheirValues) {
  RenderJob job;
  std::string error;
  // Several values sit on the edge of their range: 65536 and 1 for the size, 5 for the palette,
  // 65535 for the count. MistakesAreNamed takes 65537 and 6 one step further and expects a
  // refusal.
  ASSERT_TRUE(Parse({"v.png", "-o", "out.bmp", "--size", "65536x1", "--supersample", "3",
                     "--palette", "5", "--count", "65535", "--screen-depth", "15", "--power",
                     "2.25", "--colouring", "smooth", "-q"},
                    job, error))
      << error;
  EXPECT_EQ(job.input, "v.png");
  EXPECT_EQ(job.output, "out.bmp");
  EXPECT_EQ(job.width, 65536);
  EXPECT_EQ(job.height, 1);
  EXPECT_EQ(job.supersample, 3);
  EXPECT_EQ(job.palette, 5);
  EXPECT_EQ(job.count, 65535);
  EXPECT_EQ(job.depth, 15);
  // 2.25 is split into the whole power 2 and the fraction 0.25, which a double holds exactly.
  EXPECT_EQ(job.power, 2);
  EXPECT_EQ(job.powerF, 0.25);
  EXPECT_EQ(job.colouring, "smooth");
  EXPECT_TRUE(job.quiet);
  RenderJob zoom;
  // --frames may come twice when its forms differ: 300 is the number of frames, 10:19 the part of
  // them to draw. Two plain numbers are refused as given twice. --video stands here without any
  // -o.
  ASSERT_TRUE(Parse({"--to", "end.prm", "--frames", "300", "--frames", "10:19", "--video", "z.mkv",
                     "--fps", "29.97"},
                    zoom, error))
      << error;
  // No file was named, so the start view falls back to this name.
  EXPECT_EQ(zoom.input, "Mand.prm");
  EXPECT_EQ(zoom.frames, 300);
  EXPECT_EQ(zoom.first, 10);
  EXPECT_EQ(zoom.last, 19);
  EXPECT_EQ(zoom.fps, 29.97);
  // A deep view in place of a file: the centre's parts may be negative.
  RenderJob deep;
  // Both parts of the centre begin with a dash, yet must be read as values and not as options.
  ASSERT_TRUE(Parse({"--centre", "-0.75", "-1e-3", "--magnification", "2.5e1000", "--size", "64x48",
                     "-o", "d.png"},
                    deep, error))
      << error;
  // The three numbers stay text as typed. 2.5e1000 is far beyond the largest double, about
  // 1.8e308, so a conversion would lose it.
  EXPECT_EQ(deep.centreRe, "-0.75");
  EXPECT_EQ(deep.centreIm, "-1e-3");
  EXPECT_EQ(deep.magnification, "2.5e1000");
}

// The power's fraction is the double nearest what is written after the point.
TEST(BatchCommand, PowersKeepTheirFractionAsWritten) {
  struct Case {
    const char *text;
    int power;
    double fraction;
  } cases[] = {{"2", 2, 0}, {"7", 7, 0}, {"2.5", 2, 0.5}, {"2.3", 2, 0.3}, {"1.0", 1, 0},
               {"99.999", 99, 0.999}, {"8", 8, 0}};
  for (const Case &c : cases) {
    RenderJob job;
    std::string error;
    ASSERT_TRUE(Parse({"-o", "x.png", "--power", c.text}, job, error)) << c.text << ": " << error;
    EXPECT_EQ(job.power, c.power) << c.text;
    // Compared exactly on purpose: 2.3 - 2 in doubles is about 0.29999999999999982, not the double
    // 0.3, so a parser that subtracts the whole part fails here.
    EXPECT_EQ(job.powerF, c.fraction) << c.text;
  }
}

// Each row is one refused command line and a piece of the message it must bring. The power
// 99.99999999999999999 is among them because the double nearest its fraction is 1, which would
// make the power 100.
TEST(BatchCommand, MistakesAreNamed) {
  struct Case {
    std::vector<std::string> args;
    // Only a part of the message, so its other words may change without breaking the row.
    const char *says;
  } cases[] = {
      {{"-o", "x.png", "--size", "0x10"}, "--size takes WIDTHxHEIGHT from 1x1 to 65536x65536"},
      {{"-o", "x.png", "--size", "65537x10"}, "--size"},
      {{"-o", "x.png", "--size", "10"}, "--size"},
      {{"-o", "x.png", "--count", "7"}, "--count takes a whole number from 8 to 65535"},
      {{"-o", "x.png", "--palette", "6"}, "--palette"},
      {{"-o", "x.png", "--supersample", "5"}, "--supersample"},
      {{"-o", "x.png", "--screen-depth", "12"}, "--screen-depth is 4 to 8"},
      {{"-o", "x.png", "--power", "0.5"}, "--power takes a power from 1 to 99"},
      {{"-o", "x.png", "--power", "100"}, "--power"},
      {{"-o", "x.png", "--power", "2."}, "--power"},
      {{"-o", "x.png", "--power", "2.x"}, "--power"},
      {{"-o", "x.png", "--power", "-2"}, "--power"},
      {{"-o", "x.png", "--power", "99.99999999999999999"}, "--power"},
      {{"-o", "x.png", "--fps", "0"}, "--fps"},
      {{"-o", "x.png", "--colouring", "smooth", "--colouring", "table"},
       "--colouring is given twice"},
      {{"-o", "x.png", "--colouring", "Smooth"}, "--colouring is smooth or table"},
      {{"-o", "a.png", "-o", "b.png"}, "-o is given twice"},
      {{"-o", "a.png", "--count", "64", "--count", "64"}, "--count is given twice"},
      {{"--to", "e", "--frames", "9", "--frames", "9", "-o", "a.png"}, "--frames N is given twice"},
      {{"-o", "x.png", "--size"}, "--size needs a value"},
      {{"-o", "x.png", "--bogus"}, "unknown option --bogus"},
      {{"a.prm", "b.prm", "-o", "x.png"}, "unexpected argument b.prm"},
      // A refused argument's line break and escape byte are shown, not let through.
      {{"a.prm", "b\nc", "-o", "x.png"}, "unexpected argument b\\x0Ac"},
      {{"-o", "x.png", "--size", "400\n\x1b[2J"}, "not \"400\\x0A\\x1B[2J\""},
      {{"a.prm"}, "name the output with -o FILE"},
      {{"-o", "x.png", "--to", "e.prm"}, "give --frames N"},
      {{"-o", "x.png", "--frames", "5"}, "--to END"},
      {{"-o", "x.png", "--to", "e", "--frames", "5", "--frames", "3:5"}, "frames 0 to 4"},
      {{"-o", "x.png", "--to", "e", "--frames", "5", "--frames", "3:2"}, "A <= B"},
      {{"-o", "x.png", "--size", "9x9", "--centre", "0", "1"},
       "--magnification M give a view together"},
      {{"-o", "x.png", "--size", "9x9", "--magnification", "1e9"}, "give a view together"},
      {{"-o", "x.png", "--size", "9x9", "--centre", "0"},
       "--centre needs the real and the imaginary"},
      {{"v.prm", "-o", "x.png", "--size", "9x9", "--centre", "0", "1", "--magnification", "9"},
       "leave out the file v.prm"},
      {{"-o", "x.png", "--centre", "0", "1", "--magnification", "9"}, "give the image's size"},
      {{"-o", "x.png", "--size", "9x9", "--centre", "0", "1", "--centre", "0", "1",
        "--magnification", "9"},
       "--centre is given twice"},
  };
  for (const Case &c : cases) {
    // A new job for each row, so that no option counts as given twice because of the row before.
    RenderJob job;
    std::string error;
    EXPECT_FALSE(Parse(c.args, job, error)) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << "said: " << error;
    // This matters most for the rows whose arguments hold a line break: the message quotes them,
    // and must still be one line.
    EXPECT_EQ(error.find('\n'), std::string::npos) << "more than a line: " << error;
  }
}

// A view given by its numbers: at the job's size, of its count and power;
// past the precision of doubles, a power without a deep path is said to be
// drawn in doubles.
TEST(BatchCommand, AViewGivenByItsNumbers) {
  struct Case {
    // Added after the arguments all rows share. The magnification's value must stay second, since
    // the check of the notes prints args[1] as the row's label.
    std::vector<std::string> args;
    const char *note;  // null: none
  } cases[] = {
      {{"--magnification", "1e30"}, nullptr},
      {{"--magnification", "1e3000", "--power", "7"}, nullptr},
      {{"--magnification", "1e10", "--power", "2.5"}, nullptr},
      {{"--magnification", "1e30", "--power", "2.5"}, "the power 2.5 is drawn in doubles"},
      {{"--magnification", "1e3000", "--power", "9"}, "the power 9 is drawn in doubles"},
  };
  for (Case &c : cases) {
    std::vector<std::string> args{"--centre", "-0.75", "0.1", "--size", "41x30", "-o", "d.png"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RenderJob job;
    std::string error;
    ASSERT_TRUE(Parse(args, job, error)) << error;
    Source source;
    ASSERT_TRUE(CentreSource(job, source, error)) << error;
    // The width 41 is odd to pin the rounding: the centre is pixel 20, not 20.5. The height 30
    // gives 15.
    EXPECT_EQ(source.frame.centreX, 20);
    EXPECT_EQ(source.frame.centreY, 15);
    // No row passes --count, so this is the default for a view given by its numbers.
    EXPECT_EQ(source.frame.count, CentreCount);
    // The magnification reaches the frame as text even at 1e10, where doubles would do.
    EXPECT_EQ(source.frame.deep.mag, job.magnification);
    // An ASSERT, because notes[0] is read below and must exist when a note is expected.
    ASSERT_EQ(source.notes.size(), c.note ? 1u : 0u) << c.args[1];
    if (c.note) {
      EXPECT_NE(source.notes[0].find(c.note), std::string::npos) << source.notes[0];
    }
  }
}

}  // namespace
