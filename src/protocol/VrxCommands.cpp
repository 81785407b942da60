// The command builders: every request the program makes of an instrument. Commands for the instrument
// itself go out as they are; commands for a measuring module are routed by the instrument as
// pass<m> '<module command>'. Each ends with a line feed.

#include "protocol/Vrx.h"

#include <charconv>

// m_formatter is shared by every builder and holds one command at a time, so each builder empties
// it first, through BeginRouted or its own resize(0), before it puts anything.
void Vrx::Put(const char* text)
{
    m_formatter.append(text);
}

// Appends the value in decimal, without sign or leading zeros: 37 gives "37", 0 gives "0". Sixteen
// bytes hold the ten digits of the largest 32-bit unsigned.
void Vrx::PutNumber(unsigned value)
{
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    m_formatter.append(digits, result.ptr - digits);
}

// With EndRouted this wraps a module command: BeginRouted(2), "meas3? 37" and EndRouted give
// "pass2 'meas3? 37'\n".
void Vrx::BeginRouted(unsigned m)
{
    m_formatter.resize(0); // keeps the capacity for the next command
    Put("pass");
    PutNumber(m);
    Put(" '");
}

void Vrx::EndRouted()
{
    Put("'\n");
}

// The queued query owns its bytes, so a later builder's resize(0) and appends leave every queued
// text as it was. The query starts as not sent; TransmitFront records the write's result.
void Vrx::SendFormatted(ReplyHandler&& handler, int tag, DropHandler&& dropped)
{
    // A deep copy: the formatter stays unshared and keeps its buffer.
    Send(Query{QByteArray(m_formatter.constData(), m_formatter.size()), std::move(handler), tag, false,
               std::move(dropped)});
}

// Builds no text in the formatter, so it is left as it was.
void Vrx::SendFixed(const char* text, ReplyHandler&& handler, int tag, DropHandler&& dropped)
{
    Send(Query{QByteArray(text), std::move(handler), tag, false, std::move(dropped)});
}

// Without a device it returns before the formatter is touched, and no handler is called.
// GetLogCount(1) gives "pass1 'mem:log:cnt?'\n". A control byte in value makes Transmit refuse the
// command, and the handler then gets SendFailed once the reply time-out runs out.
void Vrx::SendModuleCommand(unsigned m, const char* command, const QByteArray& value, ReplyHandler&& handler, int tag,
                            DropHandler&& dropped)
{
    if (!m_device)
        return;
    BeginRouted(m);
    Put(command);
    m_formatter.append(value);
    EndRouted();
    SendFormatted(std::move(handler), tag, std::move(dropped));
}

// SetFunc(1, 2, "tc") gives "pass1 'sens2:func tc'\n"; MemStore(3, 5), with an empty suffix, gives
// "pass3 'mem:store5'\n".
void Vrx::SendChannelCommand(unsigned m, const char* prefix, unsigned n, const char* suffix, const QByteArray& value,
                             ReplyHandler&& handler, int tag, DropHandler&& dropped)
{
    if (!m_device)
        return;
    BeginRouted(m);
    Put(prefix);
    PutNumber(n);
    Put(suffix);
    m_formatter.append(value);
    EndRouted();
    SendFormatted(std::move(handler), tag, std::move(dropped));
}

// GetCoef(1, 2, 14) gives "pass1 'mem:sens2:coef14?'\n"; SetCoef puts a space between the index
// and the value.
void Vrx::SendCoefficientCommand(unsigned m, unsigned c, unsigned i, const char* suffix, const QByteArray& value,
                                 ReplyHandler&& handler, int tag, DropHandler&& dropped)
{
    if (!m_device)
        return;
    BeginRouted(m);
    Put("mem:sens");
    PutNumber(c);
    Put(":coef");
    PutNumber(i);
    Put(suffix);
    m_formatter.append(value);
    EndRouted();
    SendFormatted(std::move(handler), tag, std::move(dropped));
}

// Meas(2, 3) gives "pass2 'meas3? 37'\n".
void Vrx::Meas(unsigned m, unsigned c, ReplyHandler handler, int tag, DropHandler dropped)
{
    SendChannelCommand(m, "meas", c, "? 37", QByteArray(), std::move(handler), tag, std::move(dropped));
}

// An instrument command, sent unrouted and always with tag 0.
void Vrx::GetCfg(ReplyHandler handler, DropHandler dropped)
{
    if (m_device)
        SendFixed("cfg?\n", std::move(handler), 0, std::move(dropped));
}

// The text goes out exactly as given and no line feed is added. Empty text is refused by Transmit
// and ends as SendFailed after the time-out.
void Vrx::SendRaw(const QByteArray& text, ReplyHandler handler, DropHandler dropped)
{
    if (m_device)
        Send(Query{text, std::move(handler), 0, false, std::move(dropped)});
}

void Vrx::GetIdn(unsigned m, ReplyHandler handler, DropHandler dropped)
{
    if (!m_device)
        return;
    // The instrument's own identity takes the fixed text with tag 0.
    if (m == 0) {
        SendFixed("*idn?\n", std::move(handler), 0, std::move(dropped));
        return;
    }
    BeginRouted(m);
    Put("*idn?");
    EndRouted();
    // The tag is the module number, so a handler shared by several modules can tell which one
    // answered: GetIdn(4) gives "pass4 '*idn?'\n" with tag 4.
    SendFormatted(std::move(handler), static_cast<int>(m), std::move(dropped));
}

void Vrx::GetMState(ReplyHandler handler, DropHandler dropped)
{
    if (m_device)
        SendFixed("msta?\n", std::move(handler), 0, std::move(dropped));
}

void Vrx::GetFunc(unsigned m, unsigned c, ReplyHandler handler, int tag, DropHandler dropped)
{
    // The functions under "sens" address the channel directly; the sensor type is under
    // "mem:sens".
    SendChannelCommand(m, "sens", c, ":func?", QByteArray(), std::move(handler), tag, std::move(dropped));
}

void Vrx::GetSensType(unsigned m, unsigned c, ReplyHandler handler, int tag, DropHandler dropped)
{
    SendChannelCommand(m, "mem:sens", c, ":type?", QByteArray(), std::move(handler), tag, std::move(dropped));
}

void Vrx::GetFilterSize(unsigned m, unsigned c, ReplyHandler handler, int tag, DropHandler dropped)
{
    SendChannelCommand(m, "sens", c, ":filter:size?", QByteArray(), std::move(handler), tag, std::move(dropped));
}

void Vrx::GetFilterLevel(unsigned m, unsigned c, ReplyHandler handler, int tag, DropHandler dropped)
{
    SendChannelCommand(m, "sens", c, ":filter:level?", QByteArray(), std::move(handler), tag, std::move(dropped));
}

void Vrx::GetCoef(unsigned m, unsigned c, unsigned i, ReplyHandler handler, int tag, DropHandler dropped)
{
    SendCoefficientCommand(m, c, i, "?", QByteArray(), std::move(handler), tag, std::move(dropped));
}

void Vrx::GetTcold(unsigned m, unsigned c, ReplyHandler handler, int tag, DropHandler dropped)
{
    if (!m_device)
        return;
    // This command is not routed, so the formatter is emptied here instead of in BeginRouted.
    m_formatter.resize(0);
    Put("tcold");
    // Module and channel are written with no separator: GetTcold(2, 3) gives "tcold23?\n". This
    // can be read back only while both are single digits, as the stated ranges keep them.
    PutNumber(m);
    PutNumber(c);
    Put("?\n");
    SendFormatted(std::move(handler), tag, std::move(dropped));
}

void Vrx::SetFunc(unsigned m, unsigned c, const QByteArray& v, ReplyHandler handler, int tag, DropHandler dropped)
{
    // The setters end their suffix with a space that separates the value: "pass1 'sens2:func
    // <v>'\n".
    SendChannelCommand(m, "sens", c, ":func ", v, std::move(handler), tag, std::move(dropped));
}

void Vrx::SetSensType(unsigned m, unsigned c, const QByteArray& v, ReplyHandler handler, int tag, DropHandler dropped)
{
    SendChannelCommand(m, "mem:sens", c, ":type ", v, std::move(handler), tag, std::move(dropped));
}

void Vrx::SetFilterSize(unsigned m, unsigned c, const QByteArray& v, ReplyHandler handler, int tag, DropHandler dropped)
{
    SendChannelCommand(m, "sens", c, ":filter:size ", v, std::move(handler), tag, std::move(dropped));
}

void Vrx::SetFilterLevel(unsigned m, unsigned c, const QByteArray& v, ReplyHandler handler, int tag,
                         DropHandler dropped)
{
    SendChannelCommand(m, "sens", c, ":filter:level ", v, std::move(handler), tag, std::move(dropped));
}

void Vrx::SetCoef(unsigned m, unsigned c, unsigned i, const QByteArray& v, ReplyHandler handler, int tag,
                  DropHandler dropped)
{
    SendCoefficientCommand(m, c, i, " ", v, std::move(handler), tag, std::move(dropped));
}

void Vrx::MemStore(unsigned m, unsigned n, ReplyHandler handler, int tag, DropHandler dropped)
{
    SendChannelCommand(m, "mem:store", n, "", QByteArray(), std::move(handler), tag, std::move(dropped));
}

// SetTcold(1, 2, 3, 1) gives "tcold12 3,1\n"; with no reference channel it gives "tcold12 0,0\n".
void Vrx::SetTcold(unsigned m, unsigned c, unsigned rm, unsigned rc, ReplyHandler handler, int tag, DropHandler dropped)
{
    if (!m_device)
        return;
    m_formatter.resize(0);
    Put("tcold");
    PutNumber(m);
    PutNumber(c);
    Put(" ");
    PutNumber(rm);
    Put(",");
    PutNumber(rc);
    Put("\n");
    SendFormatted(std::move(handler), tag, std::move(dropped));
}

void Vrx::Updc(ReplyHandler handler, int tag, DropHandler dropped)
{
    // Unrouted, like cfg? and msta?, but it passes the caller's tag on.
    if (m_device)
        SendFixed("updc\n", std::move(handler), tag, std::move(dropped));
}

void Vrx::CalcTemp(unsigned m, unsigned type, const QByteArray& tcold, const QByteArray& emf, ReplyHandler handler,
                   DropHandler dropped)
{
    if (!m_device)
        return;
    BeginRouted(m);
    // CalcTemp(1, 2, "20", "1.5") gives "pass1 'tc:calctemp 2,20,1.5'\n", with the two texts
    // inserted unchanged.
    Put("tc:calctemp ");
    PutNumber(type);
    Put(",");
    m_formatter.append(tcold);
    Put(",");
    m_formatter.append(emf);
    EndRouted();
    SendFormatted(std::move(handler), 0, std::move(dropped));
}

void Vrx::CalcEmf(unsigned m, unsigned type, const QByteArray& temp, ReplyHandler handler, DropHandler dropped)
{
    if (!m_device)
        return;
    BeginRouted(m);
    // CalcEmf(3, 1, "100") gives "pass3 'tc:calcemf 1,100'\n".
    Put("tc:calcemf ");
    PutNumber(type);
    Put(",");
    m_formatter.append(temp);
    EndRouted();
    SendFormatted(std::move(handler), 0, std::move(dropped));
}

void Vrx::CalcRtd(unsigned m, unsigned equation, const QByteArray& values, ReplyHandler handler, DropHandler dropped)
{
    static constexpr const char* names[] = {"kvd", "its", "poly"};
    // The index is checked before the formatter is touched: equation 3 sends nothing and calls no
    // handler. CalcRtd(2, 1, "0.5") gives "pass2 'rtd:its 0.5'\n".
    if (!m_device || equation >= std::size(names))
        return;
    BeginRouted(m);
    Put("rtd:");
    Put(names[equation]);
    Put(" ");
    m_formatter.append(values);
    EndRouted();
    SendFormatted(std::move(handler), 0, std::move(dropped));
}

void Vrx::GetLogCount(unsigned m, ReplyHandler handler, DropHandler dropped)
{
    // The three log builders pass the module number as the tag.
    SendModuleCommand(m, "mem:log:cnt?", QByteArray(), std::move(handler), static_cast<int>(m), std::move(dropped));
}

void Vrx::GetLogAt(unsigned m, unsigned entry, ReplyHandler handler, DropHandler dropped)
{
    // The entry number takes the place of a channel: GetLogAt(1, 12) gives "pass1 'mem:log:at
    // 12'\n" with tag 1.
    SendChannelCommand(m, "mem:log:at ", entry, "", QByteArray(), std::move(handler), static_cast<int>(m),
                       std::move(dropped));
}

void Vrx::ClearLog(unsigned m, ReplyHandler handler, DropHandler dropped)
{
    SendModuleCommand(m, "mem:log:clr", QByteArray(), std::move(handler), static_cast<int>(m), std::move(dropped));
}

void Vrx::GetAllCoef(unsigned m, ReplyHandler handler, int tag, DropHandler dropped)
{
    SendModuleCommand(m, "mem:allcoef?", QByteArray(), std::move(handler), tag, std::move(dropped));
}

void Vrx::SetAllCoef(unsigned m, const QByteArray& values, ReplyHandler handler, int tag, DropHandler dropped)
{
    // The values follow the space unchanged, in one command; Transmit splits a long one over as
    // many output reports as it needs.
    SendModuleCommand(m, "mem:allcoef ", values, std::move(handler), tag, std::move(dropped));
}
