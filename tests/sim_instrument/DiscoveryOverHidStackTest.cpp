// The program's HID stack and protocol engine against the demonstration instrument on the simulated
// bus: the discovery sequence (module states until all are ready, configuration, identities) completes.

#include "EngineOnBus.h"

#include "protocol/Helper.h"
#include "support/EventLoop.h"

#include <map>

namespace vrxsim::test {
namespace {

// The discovery steps of the main window, reduced to what they send and read.
class Discovery {
public:
    // Holds only a reference, so the engine must outlive this object and every callback it has
    // queued.
    explicit Discovery(Vrx& vrx) : m_vrx(vrx) {}

    // Each call sends one module-state query, and OnMState calls this again as soon as a reply
    // shows a module that is not ready. The test's instrument is polled back to back until all
    // four leading fields are non-zero.
    void Start()
    {
        m_vrx.GetMState([this](int status, QByteArray& reply, int) { OnMState(status, reply); });
    }

    // Set both when the last identity arrives and on any failure, so the test's spin loop has one
    // flag to wait on.
    bool done = false;
    bool failed = false;
    // Each trimmed module-state reply in arrival order; the test checks the first and last.
    std::vector<QString> states;
    QStringList modules;
    QStringList instrument;
    // Keyed by the tag the identity callback receives; std::map operator[] creates the entry on
    // first use.
    std::map<int, QStringList> identities;

private:
    void OnMState(int status, const QByteArray& reply)
    {
        // A failed or timed-out query ends discovery, and nothing further is sent.
        if (status != Vrx::Ok)
            return Fail();
        states.push_back(QString::fromLatin1(reply).trimmed());
        QStringList fields;
        SplitDelimited(',', states.back(), fields, false);
        // Fewer than four fields cannot be checked by the loop below, which indexes fields 0 to 3.
        if (fields.size() <= 3)
            return Fail();
        // "0,0,0,2" stops at field 0 and polls again; "1,1,1,2" has no "0" among its four fields
        // and moves on to the configuration query.
        for (int i = 0; i < 4; ++i) {
            if (fields[i] == "0") {
                Start();
                return;
            }
        }
        m_vrx.GetCfg([this](int s, QByteArray& r, int) { OnCfg(s, r); });
    }

    void OnCfg(int status, const QByteArray& reply)
    {
        if (status != Vrx::Ok)
            return Fail();
        // The instrument's own identity goes out under tag 0 before the module requests, and it is
        // counted like them. With "1,2,3" four requests are outstanding, and done waits for all
        // four replies.
        m_vrx.GetIdn(0, [this](int s, QByteArray& r, int tag) { OnIdn(s, r, tag); });
        ++m_outstanding;
        SplitDelimited(',', QString::fromLatin1(reply).trimmed(), modules, false);
        for (const QString& field : modules) {
            bool ok = false;
            const int n = field.toInt(&ok);
            // Only fields that parse as 1 to 4 get an identity request. Any other field stays in
            // `modules` but is not queried.
            if (ok && n >= 1 && n <= 4) {
                m_vrx.GetIdn(static_cast<unsigned>(n), [this](int s, QByteArray& r, int tag) { OnIdn(s, r, tag); });
                ++m_outstanding;
            }
        }
    }

    void OnIdn(int status, const QByteArray& reply, int tag)
    {
        if (status != Vrx::Ok)
            return Fail();
        QStringList fields;
        SplitDelimited(',', QString::fromLatin1(reply).trimmed(), fields, true);
        (tag == 0 ? instrument : identities[tag]) = fields;
        // Each reply takes one off the count, and discovery is done when the last reply brings it
        // to zero. Replies may arrive in any order.
        done = --m_outstanding == 0;
    }

    void Fail()
    {
        failed = true;
        done = true;
    }

    Vrx& m_vrx;
    // Number of identity requests sent whose replies have not yet arrived.
    int m_outstanding = 0;
};

using DiscoveryOverHidStack = EngineOnBus;

TEST_F(DiscoveryOverHidStack, CompletesAgainstTheDemonstrationInstrument)
{
    InstrumentConfig config = DemoConfig();
    // A 300 boot time makes the first module-state reply show the instrument still starting, so at
    // least two states are recorded.
    config.bootMs = 300;
    EndpointOptions options;
    options.timing = TimingProfile::Realistic();
    // Threaded, so the instrument runs on the machine's clock while the event loop spins.
    Connect(config, options, Vrx::DefaultReplyTimeout, true);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->SerialNumber(), "VRX00123");

    Discovery discovery(*engine);
    discovery.Start();
    // The bound of 10000 covers the boot time and all the polling; the assertion fails if done is
    // never set.
    ASSERT_TRUE(SpinEventLoopUntil([&] { return discovery.done; }, 10000));
    EXPECT_FALSE(discovery.failed);

    ASSERT_GE(discovery.states.size(), 2u);
    EXPECT_EQ(discovery.states.front(), "0,0,0,2"); // still starting up
    EXPECT_EQ(discovery.states.back(), "1,1,1,2");
    // The configuration reply lists modules 1 to 3, which is why three identity entries are
    // expected.
    EXPECT_EQ(discovery.modules, QStringList({"1", "2", "3"}));
    ASSERT_EQ(discovery.instrument.size(), 4);
    EXPECT_EQ(discovery.instrument[1], "VRX00123");
    EXPECT_EQ(discovery.instrument[2], "2.05");
    ASSERT_EQ(discovery.identities.size(), 3u);
    EXPECT_EQ(discovery.identities[1][1], "KVLU");
    EXPECT_EQ(discovery.identities[2][2], "U0452");
    EXPECT_EQ(discovery.identities[3][1], "KVLI");
}

} // namespace
} // namespace vrxsim::test
