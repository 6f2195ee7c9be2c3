// Seams between the machine side of the layer (exec, dos, timer, clock, probe,
// scripts, backends: machine.cpp and its neighbours) and its display side (graphics,
// cybergraphics, intuition: the screen, windows, menus and the input handler).
// Not for the program: only the layers of host/ include this.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "automation.h"
#include "inspect.h"
#include "machine.h"

struct Message;
struct MsgPort;

namespace host {

// ---- provided by the machine side ----

// Runs the layer: takes the backend's events and the script's due events, hands
// them to the input handler, presents the screen (at most 60 frames a second).
// Called inside Delay, GetMsg, the probe reads and while the program waits for
// worker threads; cheap when called often (it does real work about every ms).
void Pump();
// How long a sleep may go between two Pumps: about a millisecond when the
// backend has events or frames to take, else a tick (a headless run idles
// without waking a thousand times a second).
int64_t PumpIntervalMicros();
// Puts a message into a port (the display side delivers IDCMP messages so).
void PutMsg(MsgPort *port, Message *message);
// Memory accounting shared by AllocMem and AllocBitMap: false when this
// allocation is to fail (injected failure or no memory left); otherwise the bytes
// are counted as taken until Released.
bool TakeMemory(uint32_t bytes, uint32_t flags);
void ReleaseMemory(uint32_t bytes, uint32_t flags);
// Console message of a fault of the program's use of the layer.
void ReportFault(const std::string &text);
// A real shortage of memory behind a call that then failed as the platform's
// would: one line on the error stream (at most one every 2 s) and the status line.
void ReportShortage(const std::string &text);
// Messages the layer itself sends (window messages) have a null ReplyPort and
// were allocated with ::operator new; ReplyMsg deletes them.
// Ports of the layer's own (windows' user ports), not counted as program memory;
// DeletePrivatePort drops (and deletes) messages still waiting.
MsgPort *CreatePrivatePort();
void DeletePrivatePort(MsgPort *port);

// ---- the machine side among its own files ----

struct InputEvent;

// The options the machine was started with (defaults before MachineStart).
const Options &ActiveOptions();

// Memory: a fresh book for a run (injected failure, extra fast memory for big
// screens); the leak report of MachineStop (blocks left, also printed).
// Chip memory grows with the screen too: a planar copy of the whole drawing area
// at 8 planes (saving an IFF image) needs a byte per pixel, the line raster more.
void ResetMemory(long failAllocAt, uint64_t extraFastBytes, uint64_t extraChipBytes = 0);
long ReportUnreleased();

// Libraries and the processor flags for a run.
void ConfigureLibraries(uint16_t attnFlags, const std::vector<std::string> &without);
bool Withheld(const std::string &name);  // --without NAME

// Every window port (CreatePrivatePort) is empty.
bool PrivatePortsEmpty();

// Program time: the ticks (in microseconds) the program has spent waiting, and
// the machine time of --clock fast.
void StartClock(bool fast);
int64_t WaitedMicros();
// The system time in microseconds since 1970: the host's, or with --clock fast
// the machine's own (a fixed start plus the waited time).
int64_t SystemMicros();
bool FastClock();  // --clock fast
// The run was asked to end (the program's windows to close): with --clock
// fast nothing is waited for any more, so its waits cost no real time even
// once the script is over.
void NoteRunEnding();
// The program waits for input at its ports (a quiet step that polled them): a
// close it took before was taken as something else (at the colour display, the
// click that starts the first image), so the run is not ending and its waits
// take their real time.
void NoteRunGoesOn();
// The program polled an empty port; past a few in a row it is busy-waiting.
void NoteEmptyPoll();
// The program did something other than polling an empty port (a message came,
// a probe register was read, it slept): the busy-wait count starts again.
void NoteNotPolling();

// Probe: what the registers show follows the events handed to the input handler.
void ResetProbe();
void ProbeSees(const InputEvent &event);
// A shortcut has picked a menu item: the keyboard register shows Right-Amiga going
// down once more, so the program looks at its ports at the next line end.
void ProbeSeesShortcut();

// Events of the backend and the script go to the input handler through here.
void Deliver(const InputEvent &event);

// The script's timeline.
// Parses a whole script and makes it the timeline (false, naming the line, on
// a bad one); source names it in messages (a file name, or empty).
bool InstallScript(const std::string &text, const std::string &source, std::string &error);
bool LoadScriptText(const Options &options, std::string &text, std::string &error);
void ClearScript();
// Applies the lines due by the waited time; false when none was due.
bool RunDueScript();
// The program reads its input for the first time: the script's timeline starts.
void StartScriptClock();
bool ScriptPending();
int64_t NextScriptMicros();  // due time of the next line; only when pending

// The program waits (Delay, or a busy-wait poll): with --exit-after-script it
// asks the windows to close once the script is over.
void ProgramWaits();
// Computing time (automation.h): noted as each line is delivered and as each
// wait begins and ends.
void NoteLineDelivered(const std::string &line);
void ComputePauses();   // a wait begins
void ComputeResumes();  // a wait ends

// Every file still open is closed; the new ones being written are removed.
void DropUnfinishedFiles();
// The user asked twice: the run ends now, without the program's own ending,
// leaving no file half-written.
[[noreturn]] void EndAskedTwice();

// A backend: where events come from and where the screen is shown.
class HostBackend {
 public:
  virtual ~HostBackend() = default;
  // Appends the events that arrived since the last call.
  virtual void Poll(std::vector<InputEvent> &events) = 0;
  // False when Poll never has any: with Shows false too, the pump leaves the
  // backend alone and need not read the clock (it runs after every image line).
  virtual bool Polls() const = 0;
  // False when the backend shows nothing (no composing needed).
  virtual bool Shows() const = 0;
  virtual void Present(const std::vector<uint32_t> &pixels, int width, int height) = 0;
  // The status line (status.h): whether this backend shows one, whether the
  // console is to have it too, and the line as it reads now.
  virtual bool ShowsStatus() const { return false; }
  virtual bool EchoesStatus() const { return false; }
  virtual void ShowStatus(const std::string &) {}
  // Saves are offered to the user as downloads (the page), not left in a folder
  // of the user's.
  virtual bool OffersSaves() const { return false; }
};
std::unique_ptr<HostBackend> MakeHeadlessBackend();
// The backend that shows the screen, from the one backend target the build
// links: the sdl backend's desktop window, the web backend's page canvas, or
// none (a build without a desktop). Null with a message when it cannot show.
std::unique_ptr<HostBackend> MakeShownBackend(const Options &options, std::string &error);
void SetBackend(std::unique_ptr<HostBackend> backend);
// The status line for a run: kept only when the backend shows one.
void ResetStatus(bool wanted);
// Shows the status line if it changed (rate-limited); called by the pump.
void ShowStatusLine(HostBackend &backend);
// A line the program wrote to its console, shown as a notice (it is on the
// console already).
void ConsoleLine(const std::string &text);
// While on, what the program prints on stdout also reaches ConsoleLine.
void CaptureConsole(bool on);
// Someone else called ComposeScreen (a screenshot): the next frame is shown
// whether or not ComposeScreen reports a change.
void FrameTaken();

// How the program waits (waiting.cpp): what it did between two wait steps, and
// each step. WaitStep counts the quiet steps that polled (PollingWaitSteps) and, with
// --exit-after-script, ends with code 3 a run that after the script has waited
// 10 s of quiet steps.
void ResetWaiting();
void NotePolledEmpty(const MsgPort *port);
void NoteInputRead();  // a message taken, or the probe read
void NoteDrawing();
void WaitStep();
int PollingWaitSteps();
// Fast clock after the script with --exit-after-script: nothing more will come,
// waiting costs no real time.
bool FreeWaiting();

// Signals: CatchSignals (MachineStart) makes SIGTERM, SIGINT and SIGHUP a
// request to end and ignores SIGXFSZ; ReleaseSignals (MachineStop) gives the
// defaults back. PassEndSignals (in Pump) turns a request that came into the
// desktop's quit. A save names its temporary file while it has one
// (NoteTemporary), so that an end at once leaves nothing behind.
void CatchSignals();
void ReleaseSignals();
void PassEndSignals();
void NoteTemporary(const std::string &path);
void ForgetTemporary();
// Ends the process now with the code, removing a noted temporary file first
// (async-signal-safe).
[[noreturn]] void EndAtOnce(int code);

// ---- provided by the display side ----

enum class InputKind { Move, ButtonDown, ButtonUp, Key, Wheel };
enum class Button { Left, Right, Middle };

// One input event, as a backend or a script line gives it. Positions are screen
// coordinates. For Key: rawKey is the key's code (0x67 for Right-Amiga, one of
// the RAWKEY_ codes for the keys and mouse buttons that are no shortcut; bit 7
// set on release) and shortcut the lower-cased character it types, 0 if none;
// ramiga tells whether Right-Amiga is held. For Wheel: the notches, positive
// towards the user. qualifier: the IEQUALIFIER_ keys held (buttons and keys).
constexpr uint8_t kRightAmigaKey = 0x67;  // raw key code of Right-Amiga
constexpr uint8_t kKeyReleased = 0x80;    // raw key code bit of a key going up
struct InputEvent {
  InputKind kind;
  int x = 0, y = 0;
  Button button = Button::Left;
  uint8_t rawKey = 0;
  char shortcut = 0;
  bool ramiga = false;
  int wheel = 0;
  uint16_t qualifier = 0;
};

// The input handler: pointer, gadgets, menus, activation and IDCMP messages.
void HandleInput(const InputEvent &event);

// The screen, made by MachineStart and removed by MachineStop.
bool CreateScreen(int width, int height, int depth, std::string &error);
void DestroyScreen();
int ScreenWidth();
int ScreenHeight();
int ScreenDepth();
// Brings the composed picture up to date; returns true when any pixel changed
// since the last call. pixels then holds 0x00RRGGBB, row after row.
bool ComposeScreen(std::vector<uint32_t> &pixels);
// The pointer position the handler last saw.
void PointerPosition(int &x, int &y);

// Where a user would move for a script's menu and resize lines, in screen
// coordinates; false when the active window has no such menu, item or gadget.
bool MenuTitlePosition(int menu, int &x, int &y);
bool MenuItemPosition(int menu, int item, int &x, int &y);
// The places of the active window's menu and item whose labels read title and
// item, as the strip shows them; false when it has none of that title (menu is
// then -1) or the menu no item of that label.
bool MenuPlaces(const std::string &title, const std::string &item, int &menu, int &index);
// The middle pixel of the inner area of the front-most window that carries a
// menu strip (the program's drawing window), in screen coordinates; false when
// no window has one.
bool MenuWindowMiddle(int &x, int &y);
bool SizeGadgetPosition(int &x, int &y);  // the active window's size gadget
// The active window's outer position and size.
bool ActiveWindowBox(int &left, int &top, int &width, int &height);
// Makes the front-most window that has menus (or a size gadget) the active one,
// unless the active window has them; false when no window has them.
enum class WindowNeed { Menus, SizeGadget };
bool FocusWindowWith(WindowNeed need);
// The close gadget as the script's quit and the desktop window's close button
// use it: IDCMP_CLOSEWINDOW to the window that carries a menu strip (the
// program's main window), else to the active one; with everyWindow, to every
// window that asked for the class (--exit-after-script, so that a program
// waiting on any window's close gadget ends).
void CloseRequest(bool everyWindow);
// The desktop's quit request (its close button, Ctrl-C, a polite kill): a close
// of the drawing window that stands until the program ends.
void DesktopQuit();
void RepeatDesktopQuit();
// For a message: "the window \"TITLE\"" whose user port this is; empty for
// any other port.
std::string PortOwner(const MsgPort *port);

}  // namespace host
