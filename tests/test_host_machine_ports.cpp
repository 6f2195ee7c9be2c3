// Message ports: order, public names, replies, the layer's own messages, and the
// layer running inside a poll of an empty port.
#include "exec.h"
#include "internal.h"
#include "intuition.h"

#include "tests/host_machine_fixture.h"

namespace {

// Sends messages through program ports and window ports and checks who receives and who frees
// them. A program's message stays the program's: it lives on the test's stack and travels back to
// its ReplyPort. LayerMessage builds the other kind, with no reply port and storage from operator
// new, because ReplyMsg or the closing of the port frees it; its result must be put on a port and
// not deleted by the test. The last test polls an empty port to show that GetMsg drives the
// script.
Message *LayerMessage(uint32_t cls) {
  auto *message = static_cast<IntuiMessage *>(::operator new(sizeof(IntuiMessage)));
  *message = IntuiMessage{};
  message->ExecMessage.Length = sizeof(IntuiMessage);
  message->Class = cls;
  return &message->ExecMessage;
}

TEST(MachinePorts, MessagesComeOutInTheOrderTheyWentIn) {
  MsgPort *port = host::CreatePrivatePort();
  // The port queues these objects themselves, not copies: GetMsg gives back the same addresses, so
  // they must outlive their stay in the queue.
  Message a{}, b{}, c{};
  host::PutMsg(port, &a);
  host::PutMsg(port, &b);
  host::PutMsg(port, &c);
  EXPECT_EQ(host::PendingMessages(port), 3);
  EXPECT_EQ(GetMsg(port), &a);
  EXPECT_EQ(GetMsg(port), &b);
  EXPECT_EQ(GetMsg(port), &c);
  EXPECT_EQ(GetMsg(port), nullptr);
  host::DeletePrivatePort(port);
}

TEST(MachinePorts, PublicPortsAreFoundByNameUntilDeleted) {
  MsgPort *timer = CreatePort("MyTimer", 32);
  MsgPort *other = CreatePort("Other", 0);
  MsgPort *anonymous = CreatePort(nullptr, 0);
  ASSERT_TRUE(timer && other && anonymous);
  EXPECT_STREQ(timer->Name, "MyTimer");
  EXPECT_EQ(timer->Pri, 32);
  EXPECT_EQ(FindPort("MyTimer"), timer);
  EXPECT_EQ(FindPort("Other"), other);
  EXPECT_EQ(FindPort("Nobody"), nullptr);
  DeletePort(timer);
  EXPECT_EQ(FindPort("MyTimer"), nullptr);
  EXPECT_EQ(FindPort("Other"), other);
  DeletePort(other);
  DeletePort(anonymous);
}

TEST(MachinePorts, AReplyGoesToTheReplyPortAndALayerMessageIsFreed) {
  MsgPort *program = CreatePort(nullptr, 0);
  MsgPort *window = host::CreatePrivatePort();
  Message mine{};
  mine.ReplyPort = program;
  host::PutMsg(window, &mine);
  host::PutMsg(window, LayerMessage(IDCMP_CLOSEWINDOW));
  ReplyMsg(GetMsg(window));
  EXPECT_EQ(GetMsg(program), &mine);
  Message *layers = GetMsg(window);
  ASSERT_NE(layers, nullptr);
  // The cast back holds only while ExecMessage is the first member of IntuiMessage.
  EXPECT_EQ(reinterpret_cast<IntuiMessage *>(layers)->Class, IDCMP_CLOSEWINDOW);
  ReplyMsg(layers);  // freed here; the sanitizer build sees a leak or a double free
  // A window port closed with messages waiting takes them with it.
  host::PutMsg(window, LayerMessage(IDCMP_NEWSIZE));
  host::DeletePrivatePort(window);
  DeletePort(program);
}

TEST(MachinePorts, MisuseIsReportedNotFollowed) {
  MsgPort bogus{};
  EXPECT_EQ(GetMsg(&bogus), nullptr);
  DeletePort(&bogus);
  MsgPort *window = host::CreatePrivatePort();
  DeletePort(window);  // a window's port is not the program's to delete
  Message m{};
  host::PutMsg(window, &m);
  // That the port still delivers shows DeletePort left it alone. m is on the stack and has to come
  // out before the port closes.
  EXPECT_EQ(GetMsg(window), &m);
  host::DeletePrivatePort(window);
}

using MachinePortsRunning = HeadlessMachine;

TEST_F(MachinePortsRunning, PollingAnEmptyPortRunsTheLayerFirst) {
  Start("move 3 4\n");
  MsgPort *port = host::CreatePrivatePort();
  EXPECT_TRUE(applied.empty());
  // Still null, as the move sends nothing to this port, but the poll has applied the script line.
  EXPECT_EQ(GetMsg(port), nullptr);
  EXPECT_EQ(applied, (std::vector<std::string>{"move 3 4"}));
  int x = -1, y = -1;
  host::PointerPosition(x, y);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
  host::DeletePrivatePort(port);
}

}  // namespace
