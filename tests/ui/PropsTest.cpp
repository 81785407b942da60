// The published-property façade: which properties count as published, look-up by name without regard to
// case, reads and writes by kind, and dotted sub-object paths.
#include "base/Strings.h"
#include "ui/ClassRegistry.h"
#include "ui/Labels.h"
#include "ui/Published.h"

#include "support/PrintQt.h"

#include <gtest/gtest.h>

using rtti::TypeKind;

namespace {

// A component with one property of each kind the façade handles.
class TKindsProbe : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TKindsProbe")
    Q_PROPERTY(QString Text MEMBER text)
    Q_PROPERTY(int Count MEMBER count)
    Q_PROPERTY(qlonglong Big MEMBER big)
    Q_PROPERTY(double Ratio MEMBER ratio)
    Q_PROPERTY(bool Active MEMBER active)
    Q_PROPERTY(TAlign Align MEMBER align)
    Q_PROPERTY(TAnchors Anchors READ Anchors WRITE SetAnchors)
    Q_PROPERTY(TFont* Font MEMBER font)
    Q_PROPERTY(QString Version READ Version)

public:
    // Registered with Q_ENUM so the façade can match key names; the tests write them in any case
    // and read back the declared spelling, e.g. "ALCLIENT" is stored as alClient and read as
    // "alClient".
    enum TAlign { alNone, alTop, alClient };
    Q_ENUM(TAlign)
    enum TAnchorKind { akLeft = 1, akTop = 2, akRight = 4 };
    // The values are distinct bits, so a set is their OR. "akLeft, akRight" is 1|4 = 5 and reads
    // back as "akLeft,akRight"; Q_FLAG is what makes the façade report this property as tkSet.
    Q_DECLARE_FLAGS(TAnchors, TAnchorKind)
    Q_FLAG(TAnchors)

    QString Version() const { return QStringLiteral("1.0"); }
    // Anchors uses a READ/WRITE pair rather than MEMBER, so the set round trips go through this
    // getter and setter.
    TAnchors Anchors() const { return anchors; }
    void SetAnchors(TAnchors a) { anchors = a; }

    // These fields back the MEMBER properties above; the tests also inspect them directly to
    // confirm that a refused write left them unchanged.
    QString text;
    int count = 0;
    qlonglong big = 0;
    double ratio = 0;
    bool active = false;
    TAlign align = alNone;
    TAnchors anchors;
    // readObject returns this pointer until writeObject replaces it.
    TFont* font = new TFont(this);
};

// A Qt class in between: its own properties stay unpublished, the derived class's count.
class QtMiddle : public TKindsProbe {
    Q_OBJECT
    Q_PROPERTY(QString Hidden MEMBER hidden)

public:
    // Hidden is declared by a class without a DelphiClass tag, so publishedProps leaves it out
    // even though a class below it is tagged.
    QString hidden;
};

// This class is tagged again below the untagged middle class: its Caption and the base's Text are
// published, but the middle's Hidden is not.
class TDerivedProbe : public QtMiddle {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TDerivedProbe")
    Q_PROPERTY(QString Caption MEMBER caption)

public:
    QString caption;
};

// Keeps only the names, in the order the façade returned them, so a comparison with a list also
// checks the sort order.
QStringList names(const QList<rtti::PropInfo>& props)
{
    QStringList out;
    for (const auto& p : props)
        out.append(p.name);
    return out;
}

// A layer label exposes none of Qt's own widget properties by their Qt names, yet the layer's own
// properties are found whatever the case of the query.
TEST(Published, OnlyTheLayersOwnPropertiesCount)
{
    TLabel label(nullptr, "Label1");
    // Each name is one Qt itself gives a widget; streaming the name into the failure message shows
    // which one leaked.
    for (const char* qtOnly : {"toolTip", "objectName", "geometry", "text", "windowTitle", "alignment"})
        EXPECT_FALSE(rtti::findProp(&label, qtOnly)) << qtOnly;

    // Same names, Windows spelling: found case-insensitively, and they are the layer's.
    const auto font = rtti::findProp(&label, "font");
    // ASSERT rather than EXPECT, because the lines that follow dereference the result.
    ASSERT_TRUE(font);
    // The result carries the declared spelling, not the spelling that was asked for.
    EXPECT_EQ(font->name, "Font");
    EXPECT_EQ(font->kind, TypeKind::tkClass);
    EXPECT_EQ(font->typeName, "TFont");
    const auto width = rtti::findProp(&label, "WIDTH");
    ASSERT_TRUE(width);
    EXPECT_EQ(width->name, "Width");
    EXPECT_TRUE(width->writable());

    TDerivedProbe derived;
    // The derived probe lists its own properties and the tagged base's properties, but not the
    // untagged middle class's or QObject's.
    const QStringList all = names(rtti::publishedProps(&derived));
    EXPECT_TRUE(all.contains("Caption"));
    EXPECT_TRUE(all.contains("Text"));
    EXPECT_FALSE(all.contains("Hidden"));
    EXPECT_FALSE(all.contains("objectName"));
}

TEST(Published, ListIsSortedWithoutRegardToCaseAndFilteredByKind)
{
    TKindsProbe probe;
    // The list is sorted alphabetically without regard to case, and the read-only Version is
    // listed too.
    EXPECT_EQ(names(rtti::publishedProps(&probe)),
              QStringList({"Active", "Align", "Anchors", "Big", "Count", "Font", "Ratio", "Text", "Version"}));
    // The tkStrings filter lets string kinds through, so Text and the read-only Version both pass.
    EXPECT_EQ(names(rtti::publishedProps(&probe, rtti::tkStrings)), QStringList({"Text", "Version"}));
    // Boolean counts as an enumeration, so Active is listed alongside Align, while the set Anchors
    // is not.
    EXPECT_EQ(names(rtti::publishedProps(&probe, rtti::kind(TypeKind::tkEnumeration))),
              QStringList({"Active", "Align"}));
    // A null object gives an empty list instead of failing.
    EXPECT_TRUE(rtti::publishedProps(nullptr).isEmpty());
}

// One expected mapping: a property name given in lower case, together with the kind and the
// Windows type name it must report.
struct KindCase {
    const char* property;
    TypeKind kind;
    const char* typeName;
};

class PropertyKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(PropertyKinds, MapQtTypesToWindowsKinds)
{
    TKindsProbe probe;
    const auto p = rtti::findProp(&probe, GetParam().property);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->kind, GetParam().kind);
    EXPECT_EQ(p->typeName, GetParam().typeName);
}

// QString maps to string, int to Integer, qlonglong to Int64, double to Double, bool to an
// enumeration named Boolean, a Q_ENUM to its own name, a Q_FLAG to a set, and a TFont pointer to a
// class.
INSTANTIATE_TEST_SUITE_P(Cases, PropertyKinds,
                         ::testing::Values(KindCase{"text", TypeKind::tkUString, "string"},
                                           KindCase{"count", TypeKind::tkInteger, "Integer"},
                                           KindCase{"big", TypeKind::tkInt64, "Int64"},
                                           KindCase{"ratio", TypeKind::tkFloat, "Double"},
                                           KindCase{"active", TypeKind::tkEnumeration, "Boolean"},
                                           KindCase{"align", TypeKind::tkEnumeration, "TAlign"},
                                           KindCase{"anchors", TypeKind::tkSet, "TAnchors"},
                                           KindCase{"font", TypeKind::tkClass, "TFont"}));

TEST(Published, ReadsAndWritesEachKind)
{
    TKindsProbe probe;
    // Non-ASCII text must survive a round trip; the read asks for the name in a different case.
    EXPECT_TRUE(rtti::writeString(&probe, "text", "Привет"));
    EXPECT_EQ(rtti::readString(&probe, "TEXT"), "Привет");

    EXPECT_TRUE(rtti::writeInteger(&probe, "Count", -42));
    EXPECT_EQ(rtti::readInteger(&probe, "count"), -42);
    // 1LL << 40 is 1099511627776, which is above the 32-bit Integer range, so the write is refused
    // and count keeps -42. The Int64 property takes the same value.
    EXPECT_FALSE(rtti::writeInteger(&probe, "Count", 1LL << 40)); // does not fit an Integer
    EXPECT_EQ(probe.count, -42);
    EXPECT_TRUE(rtti::writeInteger(&probe, "Big", 1LL << 40));
    EXPECT_EQ(rtti::readInteger(&probe, "Big"), 1LL << 40);

    EXPECT_TRUE(rtti::writeFloat(&probe, "Ratio", 0.25));
    EXPECT_EQ(rtti::readFloat(&probe, "Ratio"), 0.25);

    // Boolean names are matched without regard to case and read back as "True".
    EXPECT_TRUE(rtti::writeEnumeration(&probe, "Active", "true"));
    EXPECT_EQ(rtti::readEnumeration(&probe, "Active"), "True");
    EXPECT_TRUE(rtti::writeEnumeration(&probe, "Align", "ALCLIENT"));
    EXPECT_EQ(probe.align, TKindsProbe::alClient);
    EXPECT_EQ(rtti::readEnumeration(&probe, "Align"), "alClient");
    // A name the enum lacks is refused, and the stored value stays alClient.
    EXPECT_FALSE(rtti::writeEnumeration(&probe, "Align", "alBottom"));
    EXPECT_EQ(probe.align, TKindsProbe::alClient);

    // Spaces after the commas are accepted on write; the read joins the names with bare commas.
    EXPECT_TRUE(rtti::writeSet(&probe, "Anchors", "akLeft, akRight"));
    EXPECT_EQ(rtti::readSet(&probe, "Anchors"), "akLeft,akRight");
    // One unknown name rejects the whole set, so akLeft is not written on its own either.
    EXPECT_FALSE(rtti::writeSet(&probe, "Anchors", "akLeft,akNowhere"));
    EXPECT_EQ(rtti::readSet(&probe, "Anchors"), "akLeft,akRight");
    // An empty string clears every bit and reads back as empty.
    EXPECT_TRUE(rtti::writeSet(&probe, "Anchors", ""));
    EXPECT_EQ(rtti::readSet(&probe, "Anchors"), "");

    TFont other;
    other.SetName("Courier New");
    EXPECT_EQ(rtti::readObject(&probe, "Font"), probe.font);
    // The write replaces the pointer itself, so probe.font becomes the address of other rather
    // than a copy of its fields.
    EXPECT_TRUE(rtti::writeObject(&probe, "Font", &other));
    EXPECT_EQ(probe.font, &other);
    TStaticText notAFont(nullptr, "x");
    // An object of another class is refused for a TFont property, and the pointer stays as it was.
    EXPECT_FALSE(rtti::writeObject(&probe, "Font", &notAFont));
    EXPECT_EQ(probe.font, &other);
}

TEST(Published, WrongKindMissingOrReadOnlyPropertiesChangeNothing)
{
    TKindsProbe probe;
    probe.count = 7;
    // Each write hits the wrong kind, a missing name, a read-only property or a null object, and
    // every one answers false.
    EXPECT_FALSE(rtti::writeString(&probe, "Count", "8"));
    EXPECT_FALSE(rtti::writeInteger(&probe, "Text", 8));
    EXPECT_FALSE(rtti::writeString(&probe, "Nothing", "8"));
    EXPECT_FALSE(rtti::writeString(&probe, "Version", "2.0"));
    EXPECT_FALSE(rtti::writeString(nullptr, "Text", "x"));
    EXPECT_EQ(rtti::readString(&probe, "Version"), "1.0");
    // Reading an Integer property as a string gives an empty string, not "7".
    EXPECT_EQ(rtti::readString(&probe, "Count"), "");
    // readInteger returns an empty optional when the property is a string.
    EXPECT_FALSE(rtti::readInteger(&probe, "Text"));
    EXPECT_EQ(probe.count, 7);
}

TEST(Published, DottedPathsReachSubObjects)
{
    TKindsProbe probe;
    QString last;
    // resolvePath follows each segment before the last through object-valued properties, returns
    // the object it reaches and puts the last segment in last; segment case does not matter.
    EXPECT_EQ(rtti::resolvePath(&probe, "font.Name", &last), probe.font);
    EXPECT_EQ(last, "Name");
    // The returned pair feeds straight into a write, which sets the font's Name.
    EXPECT_TRUE(rtti::writeString(rtti::resolvePath(&probe, "Font.Name", &last), last, "Tahoma"));
    EXPECT_EQ(probe.font->Name(), "Tahoma");
    // Text holds a string, not an object, so the path cannot continue and the result is null.
    EXPECT_EQ(rtti::resolvePath(&probe, "Text.Length", &last), nullptr);
    EXPECT_EQ(rtti::resolvePath(&probe, "Nothing.Caption", &last), nullptr);
    // A path with no dot gives back the object itself.
    EXPECT_EQ(rtti::resolvePath(&probe, "Count", &last), &probe);
}

TEST(Published, WindowsClassNames)
{
    TStaticText text(nullptr, "StaticText1");
    EXPECT_EQ(rtti::delphiClassName(&text), "TStaticText");
    // inheritsFrom compares Windows class names up the chain without regard to case, so a
    // TStaticText counts as a TLabel.
    EXPECT_TRUE(rtti::inheritsFrom(&text, "tlabel"));
    EXPECT_FALSE(rtti::inheritsFrom(&text, "TFont"));
    QObject plain;
    // A plain QObject has no tag, so its name is empty.
    EXPECT_EQ(rtti::delphiClassName(&plain), "");
    QtMiddle middle;
    // The untagged middle class reports the nearest tag up its chain.
    EXPECT_EQ(rtti::delphiClassName(&middle), "TKindsProbe");
}

TEST(ClassRegistry, KnowsTheLayerClassesAndTakesNewOnesOnce)
{
    // Look-up by name ignores case and returns the class's static meta-object.
    EXPECT_EQ(ClassRegistry::GetClass("TFont"), &TFont::staticMetaObject);
    EXPECT_EQ(ClassRegistry::GetClass("tstrings"), &TStrings::staticMetaObject);
    EXPECT_EQ(ClassRegistry::GetClass("TLabel"), &TLabel::staticMetaObject);
    for (const char* name : {"TForm", "TComboBox", "TLabeledEdit", "TBoundLabel", "TPageControl", "TTabSheet",
                             "TMenuItem", "TAction", "TTimer", "TSaveDialog", "TStringList"})
        EXPECT_NE(ClassRegistry::GetClass(name), nullptr) << name;
    EXPECT_EQ(ClassRegistry::GetClass("TNothing"), nullptr);

    // Registration succeeds only once; a second attempt for the same class, or an attempt for
    // QObject, answers false.
    EXPECT_TRUE(ClassRegistry::RegisterClass(&TDerivedProbe::staticMetaObject));
    EXPECT_FALSE(ClassRegistry::RegisterClass(&TDerivedProbe::staticMetaObject));
    EXPECT_FALSE(ClassRegistry::RegisterClass(&QObject::staticMetaObject));
    // Once registered, the derived probe is found under any case and listed by its declared name.
    EXPECT_EQ(ClassRegistry::GetClass("TDERIVEDPROBE"), &TDerivedProbe::staticMetaObject);
    EXPECT_TRUE(ClassRegistry::ClassNames().contains("TDerivedProbe"));
}

} // namespace

#include "PropsTest.moc"
