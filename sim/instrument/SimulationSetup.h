#pragma once
// The demonstration's instrument and scene, and the small text file that can describe another one
// (named by VRX_SIM_CONFIG). One statement per line, words separated by blanks, '#' starts a comment;
// the file changes the demonstration instrument statement by statement:
//
//   serial VRX00200            version 2.10        build 2024-05-01 (build - : no build date)
//   boot 1500                  noise 1.0           seed 7
//   echo path|channel          lenient on|off      meas37 on|off
//   timing instant|realistic|slow                  terminator crlf|lf|cr|none
//   report 65                  (input report length)    numbered on|off
//   output 65                  (output report length: 0, 1 and 2 make the program refuse to write)
//   module 2 kvlu U0452 [1.12] (a fresh module: channels without sensor type or sensor)
//   empty 4
//   terminal 1 <profile>       (the module's terminal block, a thermocouple's default junction)
//   channel 1.1 type 18 [mode R1] [size 10] [level 0.05] [coef 100 3.9083e-3 ...]
//   sensor 1.1 type 18 [coef ...]  |  sensor 1.1 none     (the physical sensor; none: input open)
//   truth 1.1 <profile>        junction 2.1 <profile>     tcold 1.2 1.1  |  tcold 1.2 none
//
// with <profile> one of: constant T | ramp T0 K/min | sine T amplitude period_s | step T0 at_s T1.
//
// A text in double quotes is one word, with \r \n \t \0 \\ \" and \xHH for bytes ('#' inside is no
// comment). Fault knobs, each acting on the commands that hold a pattern, in the order written:
//
//   fault <knob> [on "<pattern>"] [always | once | first <n> | every <n> | probability <p>]
//
// The pattern is a piece of the command as the program sends it ("msta?", "pass2 '" for everything
// routed to module 2, "meas1? 37"); without one the knob acts on every command. The trigger counts the
// matching commands: always (the default), the first one, the first n, every n-th, or each with
// probability p, drawn from a generator the `seed` statement seeds. The knobs:
//
//   silence                        no reply (on "msta?" first 10: the program gives up)
//   error ["<text>"]               the text ("!E9 injected fault") instead of the reply
//   refuse                         "failed" instead of the reply
//   replace "<text>"               the text instead of the reply ("": an empty reply; "1000000")
//   transform "<from>" "<to>"      every <from> in the reply becomes <to> (transform " " "," on "meas")
//   garbage <n>  |  high-bytes <n> n random bytes 14..255 | 128..255 put into the text
//   control <byte> [at <offset>]   the byte (9 TAB, 0 NUL) put into the text at the offset (default 0)
//   terminator crlf|lf|cr|none|"<bytes>"    what ends this reply
//   trailing "<bytes>"             bytes after the terminator, in the same report
//   split <offset>... [delay <ms>] the reply's bytes cut at the offsets, each piece a new report, ms apart
//                                  (the zeros after a piece end the program's reply: to continue one
//                                  across reports, cut where a report is full, at 64, 128, ...)
//   split-crlf [delay <ms>]        the CR ends one report, the LF starts the next
//   short-reports                  the reports end after their last byte, without zero padding
//   delay <ms>                     the reply ms later (7100: after the program's time-out)
//   duplicate [delay <ms>]         the reply again, ms after the first
//   unsolicited "<text>" [delay <ms>]       the text as one more reply, ms after this one
//   unplug before|during <bytes>|after [replug <ms>]   the device leaves instead of answering, after
//                                  the first bytes of the reply or after it; back with the same serial
//                                  after ms (120000, 660000)
//   fail-writes <n> [at <report>]  the program's next n writes fail: after the reply, or as soon as
//                                  report number <report> of the command has arrived (its next chunk)
//   second-instrument              a second instrument arrives after the reply
//   power-cycle                    the instrument restarts (unsaved settings lost) before answering
//
// For example: fault split 3 delay 8000 on "pass1 'meas1? 37'" every 5
//
// However many knobs act on one command, its reply is cut at 128 KiB (kMaxFaultyReplyBytes) and the
// answer, copies and unsolicited texts included, sends at most four times that.

#include "instrument/HidSimDriver.h"
#include "instrument/InstrumentConfig.h"
#include "instrument/InstrumentEndpoint.h"

#include <optional>
#include <string>
#include <string_view>

namespace vrxsim {

struct SimulationSetup {
    InstrumentConfig instrument = DemoConfig();
    EndpointOptions endpoint; // with the fault rules
    DeviceIdentity identity;
};

// The setup changed by the text; none, with the first error ("line 3: ..."), when a statement is wrong.
std::optional<SimulationSetup> ReadSimulationSetup(std::string_view text, std::string& error,
                                                   SimulationSetup setup = {});

// The demonstration instrument with realistic timing, changed by the file VRX_SIM_CONFIG names when it
// is set. None, with the reason, when that cannot be read, or names a pipe, a device or a folder (refused
// before it is opened, so that a pipe without a writer does not hold the program), or is longer than a
// megabyte (no setup is).
std::optional<SimulationSetup> LoadSimulationSetup(std::string& error);

} // namespace vrxsim
