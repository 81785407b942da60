// The published-property façade, for every kind, refuses a name the object lacks: a write answers false
// and a read gives nothing, where the object's own property of that name would answer. A translation
// relies on these answers to skip what does not apply to a component.
#include "ui/Font.h"
#include "ui/Published.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// One property of each kind, with a known value.
class TReadOnlyProbe : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TReadOnlyProbe")
    Q_PROPERTY(int Count READ Count)
    Q_PROPERTY(double Ratio READ Ratio)
    Q_PROPERTY(bool Active READ Active)
    Q_PROPERTY(TAlign Align READ Align)
    Q_PROPERTY(TAnchors Anchors READ Anchors)
    Q_PROPERTY(TFont* Font READ Font)

public:
    enum TAlign { alNone, alTop, alClient };
    Q_ENUM(TAlign)
    enum TAnchorKind { akLeft = 1, akTop = 2 };
    Q_DECLARE_FLAGS(TAnchors, TAnchorKind)
    Q_FLAG(TAnchors)

    int Count() const { return 7; }
    double Ratio() const { return 0.5; }
    bool Active() const { return true; }
    TAlign Align() const { return alTop; }
    TAnchors Anchors() const { return akLeft; }
    TFont* Font() const { return font; }

    TFont* font = new TFont(this);
};

struct Refusal {
    const char* kind;
    const char* property;
    std::function<bool(QObject*, const QString&)> write;
    // The value read, as text; "none" when there is nothing to read.
    std::function<QString(const QObject*, const QString&)> read;
    const char* value; // of the property of that kind
};

void PrintTo(const Refusal& c, std::ostream* os)
{
    *os << c.kind;
}

template <typename T> QString Shown(const std::optional<T>& value)
{
    return value ? QString::number(*value) : QStringLiteral("none");
}

QString Shown(const QString& value)
{
    return value.isEmpty() ? QStringLiteral("none") : value;
}

const Refusal Refusals[] = {
    {"Integer", "Count", [](QObject* o, const QString& n) { return rtti::writeInteger(o, n, 8); },
     [](const QObject* o, const QString& n) { return Shown(rtti::readInteger(o, n)); }, "7"},
    {"Float", "Ratio", [](QObject* o, const QString& n) { return rtti::writeFloat(o, n, 0.25); },
     [](const QObject* o, const QString& n) { return Shown(rtti::readFloat(o, n)); }, "0.5"},
    {"Boolean", "Active", [](QObject* o, const QString& n) { return rtti::writeEnumeration(o, n, "False"); },
     [](const QObject* o, const QString& n) { return Shown(rtti::readEnumeration(o, n)); }, "True"},
    {"Enumeration", "Align", [](QObject* o, const QString& n) { return rtti::writeEnumeration(o, n, "alClient"); },
     [](const QObject* o, const QString& n) { return Shown(rtti::readEnumeration(o, n)); }, "alTop"},
    {"Set", "Anchors", [](QObject* o, const QString& n) { return rtti::writeSet(o, n, "akLeft,akTop"); },
     [](const QObject* o, const QString& n) { return Shown(rtti::readSet(o, n)); }, "akLeft"},
    {"Class", "Font",
     [](QObject* o, const QString& n) {
         TFont other;
         return rtti::writeObject(o, n, &other);
     },
     [](const QObject* o, const QString& n) {
         QObject* font = rtti::readObject(o, n);
         return font ? QString::fromLatin1(font->metaObject()->className()) : QStringLiteral("none");
     },
     "TFont"},
};

class PublishedRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(PublishedRefusals, AMissingNameIsNeitherReadNorWritten)
{
    const Refusal& c = GetParam();
    TReadOnlyProbe probe;
    EXPECT_FALSE(c.write(&probe, "Missing"));
    EXPECT_EQ(c.read(&probe, "Missing"), "none");
    EXPECT_EQ(c.read(&probe, QString::fromLatin1(c.property)), c.value);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PublishedRefusals, ::testing::ValuesIn(Refusals),
                         [](const auto& info) { return std::string(info.param.kind); });

} // namespace

#include "PublishedRefusalsTest.moc"
