// Thread names as the kernel keeps them: at most 15 bytes, cut where a character begins.

#include "hid/ThreadNaming.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <pthread.h>
#include <string>
#include <thread>

namespace {

// One parameter set: name becomes the case's gtest suffix through the generator lambda, given is
// handed to NameThread, and kept is the exact byte string the kernel should report back.
struct NameCase {
    const char* name;
    QString given;
    QByteArray kept;
};

class ThreadNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ThreadNameTest, TheKernelKeepsTheNameCutAtACharacter)
{
    char kept[64] = {};
    // The name is set and read back in a thread of its own, so the runner's thread keeps its name;
    // reading it with pthread_getname_np shows what the kernel stored, not what was asked for.
    std::thread named([&] {
        NameThread(GetParam().given);
        pthread_getname_np(pthread_self(), kept, sizeof kept);
    });
    named.join();
    // QByteArray(kept) stops at the first NUL, so the comparison is byte for byte;
    // "reader-1234567Чтение" keeps 14 bytes, because "Ч" would need bytes 15 and 16.
    EXPECT_EQ(QByteArray(kept), GetParam().kept);
}

// "Ч" and "т" take two bytes each.
INSTANTIATE_TEST_SUITE_P(
    Names, ThreadNameTest,
    ::testing::Values(NameCase{"Short", QStringLiteral("reader"), "reader"},
                      NameCase{"CutAfter15Bytes", QStringLiteral("THidDeviceReadThread"), "THidDeviceReadT"},
                      NameCase{"CutBeforeACharacterAcrossTheLimit", QStringLiteral("reader-1234567Чтение"),
                               "reader-1234567"},
                      NameCase{"TwoByteCharactersEndingAtTheLimit", QStringLiteral("abcdefgЧтениеабв"), "abcdefgЧтен"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
