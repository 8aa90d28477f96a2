// A fast checksum of bytes, the same whatever pieces they come in.
#include "platform/TextFiles.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {
constexpr quint64 kPrime1 = 0x9E3779B185EBCA87ull;
constexpr quint64 kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr quint64 kPrime3 = 0x165667B19E3779F9ull;

quint64 rotl(quint64 x, int r) { return (x << r) | (x >> (64 - r)); }

quint64 load64(const unsigned char* p) {
    quint64 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Each lane step adds the input word times kPrime2, rotates left by 31 and multiplies by kPrime1.
quint64 mixLane(quint64 lane, quint64 input) { return rotl(lane + input * kPrime2, 31) * kPrime1; }
}  // namespace

void Checksum::stripe(const unsigned char* p) {
    // A 32-byte stripe gives one 8-byte word to each of the four lanes; memcpy reads the word
    // without needing the bytes to be aligned.
    for (int i = 0; i < 4; ++i) lanes_[i] = mixLane(lanes_[i], load64(p + 8 * i));
}

void Checksum::add(const char* data, qsizetype size) {
    auto p = reinterpret_cast<const unsigned char*>(data);
    total_ += static_cast<quint64>(size);
    // Bytes held back by an earlier call are first topped up to a full stripe. With 20 pending
    // bytes and 30 new ones, 12 bytes complete the stripe and the other 18 become the new pending
    // bytes. Because of this, the lanes come out the same however the input is split.
    if (pendingSize_ > 0) {
        const qsizetype take = std::min<qsizetype>(size, 32 - pendingSize_);
        std::memcpy(pending_ + pendingSize_, p, static_cast<size_t>(take));
        pendingSize_ += static_cast<int>(take);
        p += take;
        size -= take;
        if (pendingSize_ < 32) return;
        stripe(pending_);
        pendingSize_ = 0;
    }
    for (; size >= 32; p += 32, size -= 32) stripe(p);
    // Fewer than 32 bytes remain here; they wait for the next call or for value().
    std::memcpy(pending_, p, static_cast<size_t>(size));
    pendingSize_ = static_cast<int>(size);
}

quint64 Checksum::value() const {
    quint64 h = rotl(lanes_[0], 1) + rotl(lanes_[1], 7) + rotl(lanes_[2], 12) + rotl(lanes_[3], 18);
    // The total length is mixed in, then each pending byte is mixed one at a time, and the final
    // shifts and multiplies spread every bit over the result.
    h ^= total_ * kPrime3;
    for (int i = 0; i < pendingSize_; ++i) h = rotl(h ^ (pending_[i] * kPrime3), 11) * kPrime1;
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime3;
    return h ^ (h >> 32);
}

}  // namespace platform
