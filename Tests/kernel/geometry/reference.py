#!/usr/bin/env python3
"""The console's geometry a second time, step by step in unbounded integers.

Prints the table of checksums in ExactnessTests.cpp. Both sides draw the same inputs in the same order.
"""
import math, struct, zlib

def wrap(v, bits): return (v + (1 << bits - 1)) % (1 << bits) - (1 << bits - 1)
def clamp(v, low, high): return max(low, min(high, v))
def quotient(a, b): return abs(a) // abs(b) * (1 if (a < 0) == (b < 0) else -1)
def dot(a, b): return sum(x * y for x, y in zip(a, b))

seed = 1
def draw(bits):
    """A signed number of any size up to `bits`; now and then one at the very limit."""
    global seed
    seed = (seed * 6364136223846793005 + 1442695040888963407) % 2**64
    value, shift = wrap(seed >> 32, bits), (seed >> 24 & 255) % (bits + 1)
    return value >> shift if shift < bits else (-(1 << bits - 1) if value < 0 else (1 << bits - 1) - 1)
def vector(bits): return [draw(bits) for _ in range(3)]
def matrix(): return [vector(16) for _ in range(3)], vector(32)

def sine(a): return round(math.sin((a & 4095) * 2.0 * math.pi / 4096) * 4096)
def folded(a): return sine(abs(a)) * (-1 if a < 0 else 1), sine(abs(a) + 1024)

def rotations():
    a = vector(16)
    (sx, cx), (sy, cy), (sz, cz) = [(sine(x), sine(x + 1024)) for x in a]
    g, h = cz * -sy >> 12, -sy * sz >> 12
    out = [cz * cy >> 12, -(cy * sz) >> 12, sy, (sz * cx >> 12) - (g * sx >> 12), (cz * cx >> 12) + (h * sx >> 12),
           -(sx * cy) >> 12, (sz * sx >> 12) + (g * cx >> 12), (cz * sx >> 12) - (h * cx >> 12), cy * cx >> 12, 0, 0, 0]
    (sx, cx), (sy, cy), (sz, cz) = map(folded, a)
    u, v, w, k = sy * sx >> 12, cx * sy >> 12, sx * sy >> 12, cy * sx >> 12
    out += [cz * cy >> 12, (cz * u >> 12) - (sz * cx >> 12), (sz * sx >> 12) + (cz * v >> 12), sz * cy >> 12,
            (u * sz >> 12) + (cz * cx >> 12), (v * sz >> 12) - (cz * sx >> 12), -sy, sx * cy >> 12, cy * cx >> 12, 0, 0, 0]
    return out + [(sz * w >> 12) + (cz * cy >> 12), (w * cz >> 12) - (sz * cy >> 12), cx * sy >> 12, cx * sz >> 12,
                  cx * cz >> 12, -sx, (sz * k >> 12) - (cz * sy >> 12), (cz * k >> 12) + (sz * sy >> 12), cx * cy >> 12, 0, 0, 0]

def matrices():
    (a, at), (b, bt), f = matrix(), matrix(), vector(32)
    out = [clamp(dot(row, column) >> 12, -32768, 32767) for row in a for column in zip(*b)]
    out += [(dot(row, [wrap(x, 16) for x in bt]) >> 12) + t for row, t in zip(a, at)]
    out += [wrap(a[i][j] * f[j] >> 12, 16) for i in range(3) for j in range(3)] + at
    out += [wrap(a[i][j] * f[i] >> 12, 16) for i in range(3) for j in range(3)] + at
    low = [(-1 if c < 0 else 1) * (abs(c) & 0x7FFF) for c in f]
    high = [(-1 if c < 0 else 1) * (abs(c) >> 15 & 0xFFFF) for c in f]
    return out + [(dot(row, low) >> 12) + 8 * dot(row, high) for row in a]

def mantissa(n):
    e = 32 - n.bit_length() & ~1
    return n << e - 24 if n < 256 else n >> 24 - e, (30 - e) // 2
def root(n): return math.floor(math.sqrt(mantissa(n)[0]) * 512) << mantissa(n)[1]
def unit(v):
    v = [wrap(x, 16) for x in v]
    if not any(v): return v
    index, shift = mantissa(dot(v, v))
    return [x * math.floor(32768 / math.sqrt(index)) >> shift for x in v]
def cross(a, b): return [a[i - 2] * b[i - 1] - a[i - 1] * b[i - 2] for i in range(3)]

def vectors():
    v, w, p0, p1, p2 = vector(32), vector(32), vector(16), vector(16), vector(16)
    c = cross([wrap(x, 16) for x in v], [wrap(x, 16) for x in w])
    n = cross([wrap(x - y, 16) for x, y in zip(p2, p0)], [wrap(x - y, 16) for x, y in zip(p1, p0)])
    most = max(map(abs, n))
    n = [quotient(x, root(most) // 4096) if most else 1 for x in n]
    return [root(v[0]) >> 12 if v[0] > 0 else 0, max(v, key=abs)] + unit(v) + c + [x >> 12 for x in c] + unit(n)

def projection():
    (m, t), v, (ox, oy, b), h, a = matrix(), vector(16), vector(32), draw(16) & 0xFFFF, draw(16)
    flags, view = 0, []
    for i in range(3):
        s = t[i] * 4096
        for j in range(3):
            s = wrap(s, 44) + m[i][j] * v[j]
            flags |= (s > 0x7FFFFFFFFFF) << 30 - i | (s < -0x80000000000) << 27 - i
        view.append(wrap(s >> 12, 32))
    def limit(value, low, high, bit):
        nonlocal flags
        flags |= (not low <= value <= high) << bit
        return clamp(value, low, high)
    ir = [limit(view[i], -32768, 32767, 24 - i) for i in range(3)]
    z = limit(view[2], 0, 0xFFFF, 18)
    if h >= 2 * z:
        q, flags = 0x1FFFF, flags | 1 << 17
    else:
        n, d = h << 16 - z.bit_length(), z << 16 - z.bit_length()
        u = max(0, (0x40000 // ((d - 0x7FC0 >> 7) + 0x100) + 1) // 2 - 0x101) + 0x101
        q = min(0x1FFFF, ((0x2000080 - d * u >> 8) * u + 0x80 >> 8) * n + 0x8000 >> 16)
    sums = q * ir[0] + ox, q * ir[1] + oy, q * a + b
    flags |= (max(sums) > 0x7FFFFFFF) << 16 | (min(sums) < -0x80000000) << 15
    out = [limit(sums[0] >> 16, -1024, 1023, 14), limit(sums[1] >> 16, -1024, 1023, 13), z, limit(sums[2] >> 12, 0, 4096, 12)]
    return out + [flags | bool(flags & 0x7F87E000) << 31] + view + view

def lighting():
    (light, back), (colours, far), normal, colour, p = matrix(), matrix(), vector(16), draw(32), draw(16)
    r, g, b, code = struct.pack("<i", colour)
    ir = [clamp(dot(row, normal) >> 12, 0, 0x7FFF) for row in light]
    lit = [wrap(dot(row, ir) + k * 4096 >> 12, 32) for row, k in zip(colours, back)]
    fog = [wrap((c << 16) + p * clamp(wrap(f - 16 * c, 32), -32768, 32767) >> 12, 32) >> 4 for c, f in zip((r, g, b), far)]
    def word(channels, top): return int.from_bytes(bytes([clamp(c, 0, 255) for c in channels] + [top]), "little")
    return [word([c >> 4 for c in lit], 0), word([clamp(c, 0, 0x7FFF) * k >> 12 for c, k in zip(lit, (r, g, b))], code),
            word(fog, code)]

for run in rotations, matrices, vectors, projection, lighting:
    seed, crc = 1, 0
    for _ in range(20000):
        crc = zlib.crc32(b"".join(struct.pack("<i", wrap(x, 32)) for x in run()), crc)
    print(f'{{"{run.__name__}", {run.__name__}, 0x{crc:08X}}},')
