#!/usr/bin/env python3
# Writes the odds file the small race of race4/ must give: 大井 race 5 of
# 2024/03/15, four runners, horse 3 scratched, converted at 14:05.
# The values are listed by hand from the pages; the layout follows the file
# format line by line.
import sys

NO, OUT = -1, -2
N = 16

def field(v, w=6):
    if v == NO:
        return "-" * w
    if v == OUT:
        return "*" * w
    return str(v).zfill(w)

def table(n, size=N):
    return [[NO] * size for _ in range(size)]

tan = [NO] * N
fuku_lo = [NO] * N
fuku_hi = [NO] * N
for h, v, lo, hi in [(1, 25, 11, 13), (2, 38, 12, 16), (3, OUT, OUT, OUT), (4, 123, 20, 35)]:
    tan[h - 1], fuku_lo[h - 1], fuku_hi[h - 1] = v, lo, hi

wakuren = table(8, 8)
for (a, b), v in {(1, 1): OUT, (1, 2): 41, (2, 2): OUT, (1, 3): OUT, (2, 3): OUT, (3, 3): OUT,
                  (1, 4): 88, (2, 4): 152, (3, 4): OUT, (4, 4): OUT}.items():
    wakuren[a - 1][b - 1] = wakuren[b - 1][a - 1] = v
wakutan = table(8, 8)
for (first, second), v in {(1, 1): OUT, (2, 1): 59, (3, 1): OUT, (4, 1): 210,
                           (1, 2): 30, (2, 2): OUT, (3, 2): OUT, (4, 2): 174,
                           (1, 3): OUT, (2, 3): OUT, (3, 3): OUT, (4, 3): OUT,
                           (1, 4): 96, (2, 4): 140, (3, 4): OUT, (4, 4): OUT}.items():
    wakutan[first - 1][second - 1] = v

umaren = table(N)
for (a, b), v in {(1, 2): 31, (1, 3): OUT, (1, 4): 55, (2, 3): OUT, (2, 4): 99, (3, 4): OUT}.items():
    umaren[a - 1][b - 1] = umaren[b - 1][a - 1] = v
wide_lo, wide_hi = table(N), table(N)
for (a, b), (lo, hi) in {(1, 2): (13, 16), (1, 3): (OUT, OUT), (1, 4): (20, 28), (2, 3): (OUT, OUT),
                         (2, 4): (31, 40), (3, 4): (OUT, OUT)}.items():
    wide_lo[a - 1][b - 1] = wide_lo[b - 1][a - 1] = lo
    wide_hi[a - 1][b - 1] = wide_hi[b - 1][a - 1] = hi
umatan = table(N)
for (a, b), v in {(1, 2): 60, (2, 1): 77, (3, 1): OUT, (4, 1): 305, (1, 3): OUT, (2, 3): OUT,
                  (3, 2): OUT, (4, 2): 222, (1, 4): 111, (2, 4): 199, (3, 4): OUT, (4, 3): OUT}.items():
    umatan[a - 1][b - 1] = v

puku = [table(N) for _ in range(4)]
for (p, x, y), v in {(1, 2, 3): OUT, (1, 2, 4): 85, (1, 3, 4): OUT, (2, 3, 4): OUT}.items():
    puku[p - 1][x - 1][y - 1] = puku[p - 1][y - 1][x - 1] = v
tan3 = [table(N) for _ in range(4)]
for (p, x, y), v in {(1, 2, 3): OUT, (1, 2, 4): 250, (1, 3, 2): OUT, (1, 3, 4): OUT, (1, 4, 2): 413,
                     (1, 4, 3): OUT, (2, 1, 3): OUT, (2, 1, 4): 333, (2, 3, 1): OUT, (2, 3, 4): OUT,
                     (2, 4, 1): 580, (2, 4, 3): OUT, (3, 1, 2): OUT, (3, 1, 4): OUT, (3, 2, 1): OUT,
                     (3, 2, 4): OUT, (3, 4, 1): OUT, (3, 4, 2): OUT, (4, 1, 2): 12345, (4, 1, 3): OUT,
                     (4, 2, 1): 20450, (4, 2, 3): OUT, (4, 3, 1): OUT, (4, 3, 2): OUT}.items():
    tan3[p - 1][x - 1][y - 1] = v

lines = []
def rows(t, count, w=6):
    for k in range(count):
        lines.append("%02d:" % (k + 1) + "".join(field(t[k][f], w) for f in range(count)))

lines += [";ベルモラ for SPAT4 オッズファイル Version 1.20", ";作成日:2024/03/15  14:05", "[RaceInfo]",
          "Date=2024/03/15", "Course=61", "RaceNo=5", "Tou=04", "Kaisai=0305", "Name=ﾍﾞﾙﾓﾗ特別", "Track=2",
          "Distance=1400", "StartTime=15:30", "Scratch=03", "Update=2024/03/15 14:05", "[Odds]"]
lines += [";単勝", "#ODDS01=1", "".join(field(v) for v in tan), ""]
lines += [";複勝", "#ODDS02=1", "".join(field(v) for v in fuku_lo), "".join(field(v) for v in fuku_hi), ""]
lines += [";枠連", "#ODDS03=1"]; rows(wakuren, 8); lines.append("")
lines += [";枠単", "#ODDS04=1"]; rows(wakutan, 8)
lines += [";馬連", "#ODDS05=1"]; rows(umaren, N)
lines += [";ワイド", "#ODDS06=1", ";ワイドオッズ(下位)"]; rows(wide_lo, N)
lines.append(";ワイドオッズ(上位)"); rows(wide_hi, N)
lines += [";馬単", "#ODDS07=1"]; rows(umatan, N)
for a in range(1, 5):
    lines += [";３連複", "#ODDS08=%d" % a]; rows(puku[a - 1], N)
for a in range(1, 5):
    lines += [";３連単", "#ODDS09=%d" % a]; rows(tan3[a - 1], N, 7)
data = ("\r\n".join(lines) + "\r\n\r\n").encode("cp932")
sys.stdout.buffer.write(data)
