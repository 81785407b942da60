/*
 * Names the calling thread. A name over 15 UTF-8 bytes is cut there, backing up while the byte at
 * the cut is a continuation byte.
 */
#include "hid/ThreadNaming.h"

#include <QByteArray>

#include <pthread.h>

namespace {

constexpr qsizetype KernelNameBytes = 15;

} // namespace

void NameThread(const QString& name)
{
    QByteArray bytes = name.toUtf8();
    if (bytes.size() > KernelNameBytes) {
        qsizetype cut = KernelNameBytes;
        // If the 16th byte continues a multi-byte character, the cut moves back to that
        // character's lead byte, so the whole character is dropped.
        while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        bytes.truncate(cut);
    }
    pthread_setname_np(pthread_self(), bytes.constData());
}
