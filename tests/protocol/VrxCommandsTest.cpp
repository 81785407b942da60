// The command builders: the exact bytes each one writes and the tag its handler receives.

#include "VrxFixture.h"

#include <climits>

namespace {

using Handler = Vrx::ReplyHandler;
using Dropper = Vrx::DropHandler;

struct BuilderCase {
    // name labels the test, build calls one builder with the fixture's handlers, command is the
    // exact text the device must receive, and tag is what the handlers must receive.
    const char* name;
    std::function<void(Vrx&, Handler, Dropper)> build;
    QByteArray command;
    int tag;
};

// For example, Meas(2, 3, h, 7, d) writes "pass2 'meas3? 37'\n", and the reply reaches h with tag
// 7. Builders without a tag argument pass 0 or the module number, so GetIdn(3, ...) and
// GetLogCount(3, ...) give tag 3. GetIdn with module 0 writes the query without the pass wrapper.
// Tags with bit 31 set, 130 and -1 must arrive unchanged. A value such as "1 '2" is written as
// given, quote included.
const BuilderCase builderCases[] = {
    {"Meas", [](Vrx& v, Handler h, Dropper d) { v.Meas(2, 3, std::move(h), 7, std::move(d)); }, "pass2 'meas3? 37'\n",
     7},
    {"MeasLastOfCycle",
     [](Vrx& v, Handler h, Dropper d) { v.Meas(4, 1, std::move(h), static_cast<int>(0x80000013u), std::move(d)); },
     "pass4 'meas1? 37'\n", static_cast<int>(0x80000013u)},
    {"MeasBit31Alone", [](Vrx& v, Handler h, Dropper d) { v.Meas(1, 1, std::move(h), INT_MIN, std::move(d)); },
     "pass1 'meas1? 37'\n", INT_MIN},
    {"GetCfg", [](Vrx& v, Handler h, Dropper d) { v.GetCfg(std::move(h), std::move(d)); }, "cfg?\n", 0},
    {"SendRaw", [](Vrx& v, Handler h, Dropper d) { v.SendRaw("pass1 'sens1:func?'\n", std::move(h), std::move(d)); },
     "pass1 'sens1:func?'\n", 0},
    {"GetIdnInstrument", [](Vrx& v, Handler h, Dropper d) { v.GetIdn(0, std::move(h), std::move(d)); }, "*idn?\n", 0},
    {"GetIdnModule", [](Vrx& v, Handler h, Dropper d) { v.GetIdn(3, std::move(h), std::move(d)); }, "pass3 '*idn?'\n",
     3},
    {"GetMState", [](Vrx& v, Handler h, Dropper d) { v.GetMState(std::move(h), std::move(d)); }, "msta?\n", 0},
    {"GetFunc", [](Vrx& v, Handler h, Dropper d) { v.GetFunc(1, 2, std::move(h), 0, std::move(d)); },
     "pass1 'sens2:func?'\n", 0},
    {"GetSensType", [](Vrx& v, Handler h, Dropper d) { v.GetSensType(3, 1, std::move(h), 2, std::move(d)); },
     "pass3 'mem:sens1:type?'\n", 2},
    {"GetFilterSize", [](Vrx& v, Handler h, Dropper d) { v.GetFilterSize(2, 2, std::move(h), 5, std::move(d)); },
     "pass2 'sens2:filter:size?'\n", 5},
    {"GetFilterLevel", [](Vrx& v, Handler h, Dropper d) { v.GetFilterLevel(4, 3, std::move(h), 3, std::move(d)); },
     "pass4 'sens3:filter:level?'\n", 3},
    {"GetCoef", [](Vrx& v, Handler h, Dropper d) { v.GetCoef(1, 2, 14, std::move(h), 19, std::move(d)); },
     "pass1 'mem:sens2:coef14?'\n", 19},
    {"GetTcold", [](Vrx& v, Handler h, Dropper d) { v.GetTcold(2, 1, std::move(h), 4, std::move(d)); }, "tcold21?\n",
     4},
    {"SetFunc", [](Vrx& v, Handler h, Dropper d) { v.SetFunc(1, 3, "R2", std::move(h), 1, std::move(d)); },
     "pass1 'sens3:func R2'\n", 1},
    {"SetSensType", [](Vrx& v, Handler h, Dropper d) { v.SetSensType(2, 1, "18", std::move(h), 4, std::move(d)); },
     "pass2 'mem:sens1:type 18'\n", 4},
    {"SetFilterSize", [](Vrx& v, Handler h, Dropper d) { v.SetFilterSize(3, 2, "10", std::move(h), 2, std::move(d)); },
     "pass3 'sens2:filter:size 10'\n", 2},
    {"SetFilterLevel",
     [](Vrx& v, Handler h, Dropper d) { v.SetFilterLevel(4, 1, "0.050", std::move(h), 3, std::move(d)); },
     "pass4 'sens1:filter:level 0.050'\n", 3},
    {"SetCoef", [](Vrx& v, Handler h, Dropper d) { v.SetCoef(1, 1, 3, "-5.775E-07", std::move(h), 8, std::move(d)); },
     "pass1 'mem:sens1:coef3 -5.775E-07'\n", 8},
    {"SetCoefValueKeptUnchanged",
     [](Vrx& v, Handler h, Dropper d) { v.SetCoef(2, 3, 1, "1 '2", std::move(h), 6, std::move(d)); },
     "pass2 'mem:sens3:coef1 1 '2'\n", 6},
    {"MemStore", [](Vrx& v, Handler h, Dropper d) { v.MemStore(2, 3, std::move(h), 25, std::move(d)); },
     "pass2 'mem:store3'\n", 25},
    {"SetTcold", [](Vrx& v, Handler h, Dropper d) { v.SetTcold(1, 2, 1, 1, std::move(h), 5, std::move(d)); },
     "tcold12 1,1\n", 5},
    {"SetTcoldNone", [](Vrx& v, Handler h, Dropper d) { v.SetTcold(4, 3, 0, 0, std::move(h), 5, std::move(d)); },
     "tcold43 0,0\n", 5},
    {"Updc", [](Vrx& v, Handler h, Dropper d) { v.Updc(std::move(h), 30, std::move(d)); }, "updc\n", 30},
    {"CalcTemp", [](Vrx& v, Handler h, Dropper d) { v.CalcTemp(1, 7, "20.5", "4.096", std::move(h), std::move(d)); },
     "pass1 'tc:calctemp 7,20.5,4.096'\n", 0},
    {"CalcEmf", [](Vrx& v, Handler h, Dropper d) { v.CalcEmf(2, 15, "100.0", std::move(h), std::move(d)); },
     "pass2 'tc:calcemf 15,100.0'\n", 0},
    {"CalcRtdKvd",
     [](Vrx& v, Handler h, Dropper d) {
         // Equation index 0 selects "rtd:kvd", 1 selects "rtd:its" and 2 selects "rtd:poly"; the
         // parameter text follows after one space, unchanged.
         v.CalcRtd(1, 0, "100,3.9083E-03,-5.775E-07,0,138.5", std::move(h), std::move(d));
     },
     "pass1 'rtd:kvd 100,3.9083E-03,-5.775E-07,0,138.5'\n", 0},
    {"CalcRtdIts", [](Vrx& v, Handler h, Dropper d) { v.CalcRtd(3, 1, "25.5,0,0", std::move(h), std::move(d)); },
     "pass3 'rtd:its 25.5,0,0'\n", 0},
    {"CalcRtdPoly", [](Vrx& v, Handler h, Dropper d) { v.CalcRtd(4, 2, "1,2", std::move(h), std::move(d)); },
     "pass4 'rtd:poly 1,2'\n", 0},
    {"GetLogCount", [](Vrx& v, Handler h, Dropper d) { v.GetLogCount(3, std::move(h), std::move(d)); },
     "pass3 'mem:log:cnt?'\n", 3},
    {"GetLogAt", [](Vrx& v, Handler h, Dropper d) { v.GetLogAt(2, 1234567, std::move(h), std::move(d)); },
     "pass2 'mem:log:at 1234567'\n", 2},
    {"ClearLog", [](Vrx& v, Handler h, Dropper d) { v.ClearLog(4, std::move(h), std::move(d)); },
     "pass4 'mem:log:clr'\n", 4},
    {"GetAllCoef", [](Vrx& v, Handler h, Dropper d) { v.GetAllCoef(2, std::move(h), 2 + 128, std::move(d)); },
     "pass2 'mem:allcoef?'\n", 130},
    {"SetAllCoef",
     [](Vrx& v, Handler h, Dropper d) { v.SetAllCoef(1, "v1;18,R1,10,0.05", std::move(h), 129, std::move(d)); },
     "pass1 'mem:allcoef v1;18,R1,10,0.05'\n", 129},
    // Numbers are plain decimals of any size.
    {"LargeNumbers",
     [](Vrx& v, Handler h, Dropper d) { v.GetCoef(10, 4294967295u, 100, std::move(h), -1, std::move(d)); },
     "pass10 'mem:sens4294967295:coef100?'\n", -1},
};

// Adds the row parameter to the VrxTest fixture, which supplies vrx, device and replies.
class VrxBuilder : public VrxTest, public testing::WithParamInterface<BuilderCase> {};

TEST_P(VrxBuilder, WritesItsCommandAndPassesItsTag)
{
    const BuilderCase& c = GetParam();
    // After the command is written, exactly one query must be pending.
    GetParam().build(vrx, replies.Handler(), replies.Dropper());
    EXPECT_EQ(WrittenText(), c.command);
    ASSERT_EQ(vrx.PendingCount(), 1u);

    // One reply ending in \r completes the query; the handler gets the text without the \r and the
    // row's tag, and nothing is dropped.
    device.DeliverPayload("ok\r");
    ASSERT_EQ(replies.calls.size(), 1u);
    EXPECT_EQ(replies.calls[0].tag, c.tag);
    EXPECT_EQ(replies.calls[0].reply, "ok");
    EXPECT_TRUE(replies.dropped.empty());
}

// A query the engine drops reaches the drop handler given to its builder, with the builder's tag.
TEST_P(VrxBuilder, PassesItsDropHandlerWithItsTag)
{
    // A GetCfg is queued first, so two queries are pending; removing the device drops both in
    // queue order, giving tag 0 and then the row's tag.
    vrx.GetCfg(replies.Handler(), replies.Dropper());
    GetParam().build(vrx, replies.Handler(), replies.Dropper());
    vrx.SetDevice(nullptr);
    EXPECT_TRUE(replies.calls.empty());
    EXPECT_EQ(replies.dropped, (std::vector<int>{0, GetParam().tag}));
}

TEST_P(VrxBuilder, DoesNothingWithoutADevice)
{
    // Without a device a builder queues and writes nothing. A later ReplyTimeout and reattaching
    // the device must not call either handler, which shows nothing was queued.
    vrx.SetDevice(nullptr);
    GetParam().build(vrx, replies.Handler(), replies.Dropper());
    EXPECT_EQ(vrx.PendingCount(), 0u);
    EXPECT_TRUE(device.Written().empty());
    vrx.ReplyTimeout();
    vrx.SetDevice(&device);
    EXPECT_TRUE(replies.calls.empty());
    EXPECT_TRUE(replies.dropped.empty());
}

// Each instance is named after its row.
INSTANTIATE_TEST_SUITE_P(All, VrxBuilder, testing::ValuesIn(builderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The builders share one formatter: a long command leaves nothing behind in a short one after it.
TEST_F(VrxTest, MeasWrittenAfterALongCommandIsExact)
{
    // The 300-byte SetAllCoef goes out first and the Meas waits. The reply "0\r" releases the
    // Meas, and its text must be exactly the short command, with no bytes left from the longer
    // one.
    vrx.SetAllCoef(1, QByteArray(300, 'x'), replies.Handler(), 1);
    vrx.Meas(1, 2, replies.Handler(), 3);
    device.ClearWritten();
    device.DeliverPayload("0\r");
    EXPECT_EQ(WrittenText(), "pass1 'meas2? 37'\n");
}

// Only three equations exist; another index queues nothing rather than read past the names.
TEST_F(VrxTest, CalcRtdWithAnUnknownEquationSendsNothing)
{
    vrx.CalcRtd(1, 3, "1,2", replies.Handler());
    // The handler passed here is never reached, because no query is pending.
    EXPECT_EQ(vrx.PendingCount(), 0u);
    EXPECT_TRUE(device.Written().empty());
}

} // namespace
