#!/usr/bin/env python3
"""Writes the expected PAT and CSV files of the export tests.

An oracle written from the layout tables of the PAT98 / PAT V50 and CSV
formats, field by field, without the C++ exporter: the race data below is the
same data the C++ test fixture (export/testsupport/RaceCases.h) builds, and
the files here are what the exporter must write for it, byte for byte.

Run from anywhere:  python3 export/testdata/make_golden.py
It rewrites export/testdata/pat/ and export/testdata/csv/.
"""
import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))

# --------------------------------------------------------------------------
# Fields (bytes of code page 932)


def enc(s):
    return s.encode('cp932')


def left(s, n):
    """Left-aligned in n bytes; whole characters only, padded with spaces."""
    out = b''
    for ch in s:
        e = enc(ch)
        if len(out) + len(e) > n:
            break
        out += e
    return out + b' ' * (n - len(out))


def right(s, n):
    """Right-aligned in n bytes; the characters that fit from the right."""
    out = b''
    for ch in reversed(s):
        e = enc(ch)
        if len(out) + len(e) > n:
            break
        out = e + out
    return b' ' * (n - len(out)) + out


def z(v, n):
    return enc(str(v).zfill(n))


def tenths(v):
    return ('-' if v < 0 else '') + '%d.%d' % (abs(v) // 10, abs(v) % 10)


def odds(v, w):
    # Blank when there are no odds (negative); capped at 999.9 / 9999.9.
    if v < 0:
        return b' ' * w
    if v >= 10 ** (w - 1):
        return enc('9' * (w - 2) + '.9')
    return right(tenths(v), w)


def narrow(s):
    table = {
        'ア': 'ｱ', 'イ': 'ｲ', 'ウ': 'ｳ', 'エ': 'ｴ', 'オ': 'ｵ', 'カ': 'ｶ', 'キ': 'ｷ', 'ク': 'ｸ', 'ケ': 'ｹ', 'コ': 'ｺ',
        'サ': 'ｻ', 'シ': 'ｼ', 'ス': 'ｽ', 'セ': 'ｾ', 'ソ': 'ｿ', 'タ': 'ﾀ', 'チ': 'ﾁ', 'ツ': 'ﾂ', 'テ': 'ﾃ', 'ト': 'ﾄ',
        'ナ': 'ﾅ', 'ニ': 'ﾆ', 'ヌ': 'ﾇ', 'ネ': 'ﾈ', 'ノ': 'ﾉ', 'ハ': 'ﾊ', 'ヒ': 'ﾋ', 'フ': 'ﾌ', 'ヘ': 'ﾍ', 'ホ': 'ﾎ',
        'マ': 'ﾏ', 'ミ': 'ﾐ', 'ム': 'ﾑ', 'メ': 'ﾒ', 'モ': 'ﾓ', 'ヤ': 'ﾔ', 'ユ': 'ﾕ', 'ヨ': 'ﾖ', 'ラ': 'ﾗ', 'リ': 'ﾘ',
        'ル': 'ﾙ', 'レ': 'ﾚ', 'ロ': 'ﾛ', 'ワ': 'ﾜ', 'ン': 'ﾝ', 'ャ': 'ｬ', 'ュ': 'ｭ', 'ョ': 'ｮ', 'ッ': 'ｯ', 'ー': 'ｰ',
        'ガ': 'ｶﾞ', 'ギ': 'ｷﾞ', 'グ': 'ｸﾞ', 'ゴ': 'ｺﾞ', 'ジ': 'ｼﾞ', 'ダ': 'ﾀﾞ', 'ド': 'ﾄﾞ', 'ビ': 'ﾋﾞ', 'ブ': 'ﾌﾞ',
        'ボ': 'ﾎﾞ', 'デ': 'ﾃﾞ', 'ゼ': 'ｾﾞ', 'パ': 'ﾊﾟ',
        '　': ' ', '／': '/',
    }
    out = ''
    for ch in s:
        if ch in table:
            out += table[ch]
        elif 0xFF01 <= ord(ch) <= 0xFF5E:
            out += chr(ord(ch) - 0xFEE0)
        else:
            out += ch
    return out


def wide_digits(s):
    return ''.join(chr(ord(c) + 0xFEE0) for c in s)


# --------------------------------------------------------------------------
# Code tables

COURSE = {56: '浦和', 57: '船橋', 61: '大井', 62: '川崎'}
JRA_COURSE = {50: 1, 51: 2, 55: 3, 56: 4, 61: 5, 57: 6, 62: 7}
WAKU = {9: "123456788", 10: "1234567788", 11: "12345667788", 12: "123455667788", 13: "1234455667788",
        14: "12334455667788", 15: "122334455667788", 16: "1122334455667788", 17: "11223344556677888",
        18: "112233445566777888"}


def jra_kaisai(k):
    for limit in (30, 25, 20, 15, 10):
        if k > limit:
            return k - limit
    return k if k < 6 else k - 5


def waku(h, t):
    if t < h:
        return 0
    if 1 <= t <= 8:
        return h
    if 9 <= t <= 18:
        return int(WAKU[t][h - 1])
    return 0


def quicksort(keys, idx, lo, hi):
    """Ascending, the middle element as pivot (ties end as this leaves them)."""
    if lo >= hi:
        return
    m = (lo + hi) // 2
    pk, pi = keys[m], idx[m]
    keys[m], idx[m] = keys[lo], idx[lo]
    last = lo
    for j in range(lo + 1, hi + 1):
        if keys[j] < pk:
            last += 1
            keys[last], keys[j] = keys[j], keys[last]
            idx[last], idx[j] = idx[j], idx[last]
    keys[lo], keys[last] = keys[last], pk
    idx[lo], idx[last] = idx[last], pi
    quicksort(keys, idx, lo, last - 1)
    quicksort(keys, idx, last + 1, hi)


# --------------------------------------------------------------------------
# The races (mirrored by export/testsupport/RaceCases.h)

NAMES = ["ｱｲﾈｽﾌｳｼﾞﾝ", "ハルノウララ", "ﾄｳｶｲﾃｲｵｰ", "ｽﾍﾟｼｬﾙｳｨｰｸ", "ｷﾀｻﾝﾌﾞﾗｯｸﾀﾞｲﾔﾓﾝﾄﾞｽﾄｰﾝ", "ﾌﾘｵｰｿ", "ｱｼﾞｭﾈｲﾄ",
         "ｻﾝﾀﾞｰｳｪｰﾌﾞ", "ﾐｽﾀｰｼﾞｮｰ", "ｾﾝﾄﾗﾙｱｰﾙ", "ﾌｼﾞﾉｳｲﾝ", "ﾏｲﾈﾙ", "ﾁｬｲﾅﾄｳﾝ", "ﾊｺﾞﾉﾎﾞｰｲ", "ﾉﾎﾞﾘﾘｭｳ", "ｸﾛｰﾊﾞｰ"]
JOCKEYS = ["的場文男", "▲今野忠成", "☆張田京", "△御神本訓史", " 石崎隆之 ", "内田博幸", "▲的場文男ｼﾞｭﾆｱ長谷川", "戸崎圭太",
           "☆森泰斗", "酒井忍", "左海誠二", "真島大輔", "△早田功駿", "山崎誠士", "繁田健一", "坂井英光"]
HANDE = [560, 540, 545, 0, 550, 520, 535, 570, 480, 555, 560, 540, 530, 545, 560, 550]
WEIGHT2 = [4, -6, 0, 1000, 12, -10, 2, -2, 0, 8, 1000, -4, 6, 0, -12, 20]
TRAINER = ["小久保智"] + [""] * 15

CASES = {
    'oi08': dict(course=61, kai=10, nichi=3, race=11, tou=8, scratch=[], jra=False,
                 name="第５６回　東京記念　ＳⅠ　ハンデ", distance=2100, post=(20, 10), card=True,
                 order=[5, 2, 8, 1, 7, 3, 6, 4], out={},
                 margins={2: "１　１／２馬身", 3: "クビ", 4: "ハナ", 5: "大差", 6: "3馬身", 7: "アタマ", 8: "2馬身"},
                 time="2:13.5", weather=1, baba=2,
                 pay=dict(tan=[(5, 0, 0, 450)], fuku=[(5, 0, 0, 150), (2, 0, 0, 210), (8, 0, 0, 330)],
                          waku=[(2, 5, 0, 1230)], umaren=[(2, 5, 0, 1560)],
                          wide=[(2, 5, 0, 520), (5, 8, 0, 890), (2, 8, 0, 1340)], umatan=[(5, 2, 0, 3210)],
                          sanrenpuku=[(2, 5, 8, 4560)])),
    'fu09s': dict(course=57, kai=7, nichi=2, race=3, tou=9, scratch=[9], jra=True,
                  name="ＪＲＡ交流　かしわ記念", distance=1600, post=(16, 40), card=True,
                  order=[3, 1, 4, 2, 6, 5, 8, 7], out={9: -1},
                  margins={2: "3/4馬身", 3: "2馬身", 4: "降着", 5: "1/2馬身", 6: "ハナ", 7: "クビ", 8: "5馬身"},
                  time="1:39.8", weather=3, baba=4,
                  pay=dict(tan=[(3, 0, 0, 280)], fuku=[(3, 0, 0, 120), (1, 0, 0, 340), (4, 0, 0, 160)],
                           waku=[(1, 3, 0, 900)], umaren=[(1, 3, 0, 1020)],
                           wide=[(1, 3, 0, 400), (3, 4, 0, 300), (1, 4, 0, 1100)], umatan=[(3, 1, 0, 1890)],
                           sanrenpuku=[(1, 3, 4, 2340)])),
    'ka12': dict(course=62, kai=12, nichi=5, race=10, tou=12, scratch=[5], jra=True,
                 name="若潮スプリント", distance=900, post=(19, 5), card=True,
                 order=[6, 7, 3, 11, 2, 9, 12, 1, 8, 4], out={5: -1, 10: -3}, places={3: 2},
                 margins={7: "ハナ", 3: "同着", 11: "1馬身", 2: "クビ", 9: "大差", 12: "2馬身", 1: "1/2馬身",
                          8: "3馬身", 4: "4馬身"},
                 time="0:58.1", weather=4, baba=3,
                 tansho={1: -1, 6: 179, 12: 12345}, fukusho={1: (-1, -1), 12: (900, 10000)},
                 umaren={(1, 2): 100000}, umatan={(2, 1): 100000}, sanrenpuku={(1, 2, 3): 123456},
                 pay=dict(tan=[(6, 0, 0, 12340)], fuku=[(6, 0, 0, 2100), (7, 0, 0, 180), (3, 0, 0, 330)],
                          waku=[(5, 6, 0, 5000), (3, 5, 0, 2200)], umaren=[(6, 7, 0, 4400), (3, 6, 0, 6600)],
                          wide=[(6, 7, 0, 1000), (3, 6, 0, 1500), (3, 7, 0, 300)],
                          umatan=[(6, 7, 0, 9900), (6, 3, 0, 13000)], sanrenpuku=[(3, 6, 7, 12345670)])),
    'ur16': dict(course=56, kai=1, nichi=1, race=12, tou=16, scratch=[], jra=False,
                 name="Ｃ１　一組", distance=1500, post=(16, 50), card=True,
                 order=[16, 1, 15, 2, 14, 3, 13, 4, 12, 5, 11, 6, 10, 7, 9, 8], out={},
                 margins={1: "1 1/4馬身", 15: "アタマ", 2: "3/4馬身", 14: "2 1/2馬身", 3: "クビ"},
                 time="1:33.0", weather=2, baba=1,
                 pay=dict(tan=[(16, 0, 0, 1230)], fuku=[(16, 0, 0, 300), (1, 0, 0, 140), (15, 0, 0, 500)],
                          waku=[(1, 8, 0, 1400)], umaren=[(1, 16, 0, 2580)],
                          wide=[(1, 16, 0, 700), (15, 16, 0, 1200), (1, 15, 0, 650)], umatan=[(16, 1, 0, 5550)],
                          sanrenpuku=[(1, 15, 16, 8800)])),
    'oi05': dict(course=61, kai=3, nichi=4, race=1, tou=5, scratch=[], jra=False,
                 name=None, distance=1200, post=(14, 50), card=False,
                 order=[2, 4, 1, 5, 3], out={},
                 margins={4: "2馬身", 1: "クビ", 5: "ハナ", 3: "大差"},
                 time="1:14.9", weather=7, baba=0, no_place=True, no_wide=True,
                 pay=dict(tan=[(2, 0, 0, 310)], fuku=[(2, 0, 0, 110), (4, 0, 0, 130)], waku=[],
                          umaren=[(2, 4, 0, 650)], wide=[], umatan=[(2, 4, 0, 1200)], sanrenpuku=[(1, 2, 4, 900)])),
}

STAMP_ODDS = ((2007, 3, 13), (15, 12))
STAMP_CARD = ((2007, 3, 13), (9, 5))
STAMP_RESULTS = ((2007, 3, 13), (16, 47))


def ymd(stamp):
    (y, m, d), _ = stamp
    return '%04d%02d%02d' % (y, m, d)


def hm(stamp):
    _, (h, n) = stamp
    return '%02d%02d' % (h, n)


def odds_tables(c):
    n, s = c['tou'], set(c['scratch'])
    tansho = {h: (-2 if h in s else 10 * h * h + 3 * h + 7) for h in range(1, n + 1)}
    tansho.update(c.get('tansho', {}))
    if c.get('no_place'):
        fukusho = {h: (-1, -1) for h in range(1, n + 1)}
    else:
        fukusho = {h: ((-2, -2) if h in s else (10 + 2 * h, 15 + 3 * h)) for h in range(1, n + 1)}
    fukusho.update(c.get('fukusho', {}))

    def pair(a, b):
        if a == b or a > n or b > n:
            return None
        return 'out' if a in s or b in s else (min(a, b), max(a, b))

    def umaren(a, b):
        p = pair(a, b)
        if p is None:
            return -1
        if p == 'out':
            return -2
        return c.get('umaren', {}).get(p, 100 + 17 * p[0] + 5 * p[1])

    def wide(a, b):
        p = pair(a, b)
        if p is None or c.get('no_wide'):
            return (-1, -1)
        if p == 'out':
            return (-2, -2)
        return (20 + p[0] + p[1], 40 + p[0] * p[1])

    def umatan(a, b):
        p = pair(a, b)
        if p is None:
            return -1
        if p == 'out':
            return -2
        return c.get('umatan', {}).get((a, b), 200 + 13 * a + 7 * b)

    def triple(a, b, cc):
        if len({a, b, cc}) < 3 or max(a, b, cc) > n:
            return None
        return 'out' if {a, b, cc} & s else tuple(sorted((a, b, cc)))

    def sanrenpuku(a, b, cc):
        t = triple(a, b, cc)
        if t is None:
            return -1
        if t == 'out':
            return -2
        return c.get('sanrenpuku', {}).get(t, 1000 + 20 * t[0] + 5 * t[1] + t[2])

    def sanrentan(a, b, cc):
        t = triple(a, b, cc)
        if t is None:
            return -1
        if t == 'out':
            return -2
        return 3000 + 50 * a + 7 * b + cc

    def wakuren(a, b):
        return 30 + 5 * min(a, b) + 3 * max(a, b)

    return dict(tansho=lambda h: tansho.get(h, -1), fukusho=lambda h: fukusho.get(h, (-1, -1)),
                wakuren=wakuren, umaren=umaren, wide=wide, umatan=umatan, sanrenpuku=sanrenpuku,
                sanrentan=sanrentan, umaren_ok=True, umatan_ok=True, sanrenpuku_ok=True)


def scratched(c, h):
    return h in c['scratch']


def kai_of(c, jra):
    return jra_kaisai(c['kai']) if jra else c['kai']


# --------------------------------------------------------------------------
# Titles


def titles(c):
    if not c['card']:
        return b' ' * 28, b' ' * 28
    name = c['name'].strip(' ')
    # Split at the ideographic space; the first search also takes a plain space.
    first = min([i for i in (name.find('　'), name.find(' ')) if i >= 0], default=-1)
    pieces = []
    if first >= 0:
        pieces.append(name[:first])
        rest = name[first + 1:].strip(' ')
        while True:
            i = rest.find('　')
            if i < 0:
                break
            pieces.append(rest[:i])
            rest = rest[i + 1:].strip(' ')
        pieces.append(rest)
    else:
        pieces.append(name)
    if '回' in pieces[0]:
        main = narrow(pieces[0]) + narrow(pieces[1] if len(pieces) > 1 else '')
        sub = ''.join(p + ' ' for p in pieces[2:])
    else:
        main = pieces[0]
        sub = ''.join(p + ' ' for p in pieces[1:])
    return left(main.replace(' ', ''), 28), left(sub, 28)


# --------------------------------------------------------------------------
# Odds files


def odds_header(c, jra):
    main, sub = titles(c)
    scr = ''.join('%2d' % h for h in range(1, 19) if scratched(c, h))
    out = enc(ymd(STAMP_ODDS)) + b'2007' + b'0914012002011301' + left(COURSE[c['course']], 4) + b'2007'
    out += z(kai_of(c, jra), 2) + z(c['nichi'], 2) + right(str(c['race']), 2) + b'03' + enc(hm(STAMP_ODDS))
    out += main + sub + left(scr, 36) + z(c['tou'], 2)
    assert len(out) == 142
    return out


def zo_body(c, o, v50):
    out = b''
    for h in range(1, 19):
        t = o['tansho'](h)
        if t == -1:
            out += b' ' * 18
        elif t == -2:
            out += b'9' + right(str(h), 2) + enc(' ﾄﾘｹｼ ﾄﾘｹｼ ﾄﾘｹｼ')
        else:
            lo, hi = o['fukusho'](h)
            out += b'0' + right(str(h), 2) + odds(t, 5) + odds(lo, 5) + odds(hi, 5)
    n = c['tou']
    for a in range(1, 9):
        for b in range(a, 9):
            if n < 8 and o['umaren_ok']:
                v = o['umaren'](a, b)
            else:
                v = 0 if n < 9 else o['wakuren'](a, b)
            label = enc('%d-%d' % (a, b))
            if v >= 0:
                field = b'0 ' + label + odds(v, 5)
            elif v == -2:
                field = b'  ' + label + enc(' ﾄﾘｹｼ')
            else:
                field = b'  ' + label + b' ' * 5
            out += field
    if v50:
        out += (b' ' * 10 + b'1') * 3
    out += b'<'
    assert len(out) == (718 if v50 else 685)
    return out


def uo_body(c, o, v50):
    out, count, n = b'11', 0, c['tou']
    for a in range(1, n + 1):
        for b in range(a + 1, n + 1):
            v = o['umaren'](a, b)
            label = right(str(a), 2) + b'-' + right(str(b), 2)
            if v == -2:
                out += b'99' + label + enc('  ﾄﾘｹｼ  ﾄﾘｹｼ  ﾄﾘｹｼ')
            elif v == -1:
                out += b'  ' + label + b' ' * 18
            else:
                lo, hi = o['wide'](a, b)
                out += b'00' + label + odds(v, 6) + odds(lo, 6) + odds(hi, 6)
            count += 1
    out += b' ' * 25 * (153 - count)
    if v50:
        out += (b' ' * 10 + b'1') * 2
    out += b'<'
    assert len(out) == (3850 if v50 else 3828)
    return out


def so_body(c, o):
    out, count, n = b'', 0, c['tou']
    for a in range(1, n + 1):
        for b in range(1, n + 1):
            if a == b:
                continue
            v = o['umatan'](a, b)
            label = right(str(a), 2) + b'>' + right(str(b), 2)
            if v == -2:
                out += b'9' + label + enc('  ﾄﾘｹｼ')
            elif v == -1:
                out += b' ' + label + b' ' * 6
            else:
                out += b'0' + label + odds(v, 6)
            count += 1
    out += b' ' * 12 * (306 - count) + b' ' * 10 + b'1<'
    assert len(out) == 3684
    return out


def yo_body(c, o):
    out, count, n = b'', 0, c['tou']
    for a in range(1, n + 1):
        for b in range(a + 1, n + 1):
            for cc in range(b + 1, n + 1):
                v = o['sanrenpuku'](a, b, cc)
                label = right(str(a), 2) + b'-' + right(str(b), 2) + b'-' + right(str(cc), 2)
                if v == -2:
                    out += b'9' + label + enc('  ﾄﾘｹｼ')
                elif v == -1:
                    out += b' ' + label + b' ' * 6
                else:
                    out += b'0' + label + odds(v, 6)
                count += 1
    out += b' ' * 15 * (816 - count) + b' ' * 10 + b'1<'
    assert len(out) == 816 * 15 + 12
    return out


def race_base(c, jra):
    course = JRA_COURSE[c['course']] if jra else c['course']
    return '%X%d%X' % (course, c['nichi'], c['race'])


# --------------------------------------------------------------------------
# Race card files


def jockey(name):
    name = name.strip(' ')
    for mark, kg in (('☆', 10), ('△', 20), ('▲', 30)):
        if mark in name:
            return name[1:], kg
    return name, 0


def weight_carried(h):
    if h == 0:
        return '　　'
    if h % 10 == 0:
        return wide_digits(str(h // 10))
    return tenths(h)


def card_header(c, jra, kind):
    main, sub = titles(c)
    out = enc(ymd(STAMP_CARD)) + left(COURSE[c['course']], 4) + b'2007' + z(kai_of(c, jra), 2) + z(c['nichi'], 2)
    out += right(str(c['race']), 2)
    if kind == 'De':
        out += enc('%02d%02d' % c['post']) + left('ダ', 4) + z(c['distance'], 4)
    else:
        out += enc(hm(STAMP_CARD)) + b'1200'
    out += main + sub + z(c['tou'], 2)
    assert len(out) == (92 if kind == 'De' else 88)
    return out


def de_body(c):
    out, n = b'', c['tou']
    for h in range(1, 19):
        if h > n:
            out += b' ' * 48
            continue
        j, allowance = jockey(JOCKEYS[h - 1])
        out += b' ' + enc(str(waku(h, n))) + right(str(h), 2) + (b'9 ' if scratched(c, h) else b'1 ')
        out += left(narrow(NAMES[h - 1]), 18) + left(j, 18) + z(allowance, 2) + left(weight_carried(HANDE[h - 1]), 4)
    out += b'<'
    assert len(out) == 18 * 48 + 1
    return out


def ut_body(c):
    out, n = b'', c['tou']
    for h in range(1, 19):
        if h > n:
            out += b' ' * 10
            continue
        w2 = WEIGHT2[h - 1]
        change = '00' if w2 == 1000 else str(abs(w2))
        sign = '1' if w2 > 0 else ('2' if w2 < 0 else '3')
        out += right(str(h), 2) + b'1' + z(450 + 7 * h, 3) + right(change, 2) + enc(sign) + b' '
    out += b'<'
    assert len(out) == 181
    return out


# --------------------------------------------------------------------------
# Results file


def cyaku(c):
    places = {}
    for i, h in enumerate(c['order']):
        places[h] = i + 1
    places.update(c.get('places', {}))
    places.update(c['out'])
    return places


def margin(m):
    m = narrow(m)
    if '馬身' in m:
        m = m[:m.index('馬')]
        return m.replace(' ', '.', 1)
    if '大差' in m:
        return 'ﾀｲｻ'
    if '同着' in m:
        return 'ﾄﾞｳﾁｬｸ'
    if '降着' in m:
        return 'ｺｳﾁｬｸ'
    return m


def finishing_order(c):
    places, n = cyaku(c), c['tou']
    keys = [99 if places.get(h, 0) < 1 or scratched(c, h) else places[h] for h in range(1, n + 1)]
    idx = list(range(1, n + 1))
    quicksort(keys, idx, 0, n - 1)
    for p in range(1, n):
        if keys[p] == keys[p - 1]:
            end = p + 1
            while end < n and keys[end] == keys[p]:
                end += 1
            idx[p - 1:end] = sorted(idx[p - 1:end])
            break
    return idx


def ks_name(c, jra):
    if jra:
        return '%X%d%X%d%X' % (JRA_COURSE[c['course']], 7, jra_kaisai(c['kai']), c['nichi'], c['race'])
    return '%02X%d%X%d%X' % (c['course'], 7, c['kai'], c['nichi'], c['race'])


def ks_file(c, jra, v50):
    main, sub = titles(c)
    weather = [" ", "晴", "曇", "雨", "小雨", "雪", "小雪"]
    going = [" ", "良", "稍重", "重", "不良"]
    out = enc(ymd(STAMP_RESULTS)) + left(COURSE[c['course']], 4) + b'2007' + z(kai_of(c, jra), 2) + z(c['nichi'], 2)
    out += right(str(c['race']), 2) + b' '
    out += left(weather[c['weather']] if c['weather'] < 7 else '', 4) + left(going[c['baba']], 4) + b'   '
    out += main + sub
    assert len(out) == 90
    places, order = cyaku(c), finishing_order(c)
    for s in range(7):
        if s >= len(order) or not 1 <= places.get(order[s], 0) <= 5:
            out += b' ' * 40
            continue
        h = order[s]
        shown = c['time'] if s == 0 else margin(c['margins'].get(h, ''))
        out += left(str(places[h]), 2) + right(str(h), 2) + left(narrow(NAMES[h - 1]), 18) + right(shown, 6)
        out += b' ' * 12
    t = c['tou']
    codes = (("10000", "1000000") if t <= 2 else ("10100", "1010010") if t == 3 else ("10100", "1010011")
             if t == 4 else ("11100", "1110011") if t <= 8 else ("11111", "1111111"))
    out += enc(codes[1] if v50 else codes[0])

    def slots(entries, count, width, fmt):
        res = b''
        for i in range(count):
            if i < len(entries) and entries[i][3] >= 1:
                res += right(fmt(entries[i]), width) + right(str(entries[i][3]), 8)
            else:
                res += b' ' * (width + 8)
        return res

    p = c['pay']
    out += slots(p['tan'], 3, 2, lambda e: str(e[0]))
    out += slots(p['fuku'], 5, 2, lambda e: str(e[0]))
    out += slots(p['waku'], 3, 4, lambda e: '%d-%d' % (e[0], e[1]))
    out += slots(p['umaren'], 3, 6, lambda e: '%2d-%2d' % (e[0], e[1]))
    out += slots(p['wide'], 10, 6, lambda e: '%2d-%2d' % (e[0], e[1]))
    if v50:
        out += slots(p['umatan'], 6, 6, lambda e: '%2d>%2d' % (e[0], e[1]))
        out += slots(p['sanrenpuku'], 4, 9, lambda e: '%2d-%2d-%2d' % e[:3])
    else:
        out += b' ' * 17
    out += b' ' + b' 3388      3460   0' + b'<'
    return out


# --------------------------------------------------------------------------
# Meeting information

MEETINGS = [
    dict(course=61, kai=10, nichi=3, races=12, tou=[8, 9, 12, 16, 11, 10, 14, 13, 12, 5, 4, 18],
         scratch={2: [9], 3: [5, 6], 4: [1], 5: [10, 11], 12: [17]}),
    dict(course=62, kai=12, nichi=5, races=10, tou=[12] * 10 + [0, 0], scratch={}),
]


def race_status(m, r):
    if r > 12:
        return b'0' * 34
    t = m['tou'][r - 1]
    s = set(m['scratch'].get(r, []))
    horses = ''.join('0' if h > t else ('1' if h in s else '7') for h in range(1, 19))
    count, running = [0] * 9, [0] * 9
    for h in range(1, t + 1):
        w = waku(h, t)
        if w:
            count[w] += 1
            running[w] += h not in s
    br = ''.join('0' if count[w] == 0 else '7' if running[w] == count[w] else '1' if running[w] == 0 else '5'
                 for w in range(1, 9))
    return enc(horses + br + br)


def kaisai_record(m, i, jra, v50):
    course = JRA_COURSE[m['course']] if jra else m['course']
    out = b'20070313' + b'0000' + b'900' + b'000' + b'     0' + b'       0' * 3 + b'00000000'
    out += enc(str(i + 1)) + b'0' + z(course, 2) + b'2007' + z(jra_kaisai(m['kai']) if jra else m['kai'], 2)
    out += z(m['nichi'], 2) + b'7'
    for t in m['tou']:
        codes = (("01", "001") if t <= 2 else ("05", "037") if t == 3 else ("05", "101") if t == 4
                 else ("07", "103") if t <= 8 else ("31", "127"))
        out += enc(codes[1] if v50 else codes[0])
    out += b'000000' if v50 else b'0000'
    for r in range(1, 15):
        out += race_status(m, r)
    out += enc(('1' * m['races']).ljust(14, '0')) + b'10'
    out += b'0' * 10 + b'000 10' + b'0' * 10 + b'000 10' + b'0' * 10 + b'000010' + b'0' * 10 + b'0000'
    assert len(out) == (665 if v50 else 651)
    return out + b'A\r'


# --------------------------------------------------------------------------
# CSV


def popularity(values, priced):
    # Unpriced horses rank after every priced one, in horse order.
    keys = [values[i] if priced[i] else 2 ** 31 - 1 - 16 + i for i in range(16)]
    idx = list(range(1, 17))
    quicksort(keys, idx, 0, 15)
    rank = [0] * 16
    for pos, h in enumerate(idx):
        rank[h - 1] = pos + 1
    return rank


def csv_odds(v):
    return '取消' if v == -2 else '' if v == -1 else tenths(v)


def csv_file(c):
    o, n = odds_tables(c), c['tou']
    lines = ["枠番,馬番,馬名,騎手,斤量,調教師,馬体重,増減,単勝,単勝人気,複勝L,複勝H,複勝人気"]
    win = [o['tansho'](h) for h in range(1, 17)]
    place = [int((o['fukusho'](h)[0] + o['fukusho'](h)[1]) / 2) for h in range(1, 17)]
    win_rank = popularity(win, [v > 0 for v in win])
    place_rank = popularity(place, [o['fukusho'](h)[0] > 0 for h in range(1, 17)])
    for h in range(1, 17):
        if h > n:
            lines.append(',' * 17)
            continue
        e = h - 1
        if c['card']:
            runner = [NAMES[e], JOCKEYS[e], tenths(HANDE[e]), TRAINER[e], str(450 + 7 * h), str(WEIGHT2[e])]
        else:
            runner = ['', '', '0.0', '', '0', '0']
        lo, hi = o['fukusho'](h)
        cells = [str(waku(h, n)), '%02d' % h] + runner + [csv_odds(win[e]), '%02d' % win_rank[e], csv_odds(lo),
                                                          csv_odds(hi), '%02d' % place_rank[e]]
        lines.append(''.join(x + ',' for x in cells))
    lines.append("枠連,1,2,3,4,5,6,7,8")
    for a in range(1, 9):
        lines.append(str(a) + ''.join(',' + csv_odds(o['wakuren'](a, b)) for b in range(1, 9)) + ',')
    heading = ''.join('%02d,' % h for h in range(1, 17))

    def pair_block(title, f):
        lines.append(title + ',' + heading)
        for a in range(1, 17):
            if a > n:
                lines.append(',' * 16)
            else:
                lines.append('%02d,' % a + ''.join((csv_odds(f(a, b)) if b <= n else '') + ',' for b in range(1, 17)))

    pair_block('馬連', o['umaren'])
    lines.append('ワイド,' + ''.join('%02d,%02d,' % (h, h) for h in range(1, 17)))
    for a in range(1, 17):
        if a > n:
            lines.append(',' * 32)
        else:
            cells = ''
            for b in range(1, 17):
                lo, hi = o['wide'](a, b) if b <= n else (None, None)
                cells += (csv_odds(lo) + ',' + csv_odds(hi) + ',') if b <= n else ',,'
            lines.append('%02d,' % a + cells)
    pair_block('馬単', o['umatan'])

    def triple_block(title, f):
        for a in range(1, 17):
            lines.append(title + '%02d,' % a + heading)
            for b in range(1, 17):
                if b > n:
                    lines.append(',' * 16)
                elif a > n:
                    lines.append('%02d,' % b + ',' * 16)
                else:
                    lines.append('%02d,' % b + ''.join((csv_odds(f(a, b, cc)) if cc <= n else '') + ','
                                                       for cc in range(1, 17)))

    triple_block('三連複', o['sanrenpuku'])
    triple_block('三連単', o['sanrentan'])
    return enc(''.join(line + '\r\n' for line in lines) + '\r\n')


# --------------------------------------------------------------------------


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


def main():
    for sub in ('pat', 'csv'):
        shutil.rmtree(os.path.join(HERE, sub), ignore_errors=True)
    for key, c in CASES.items():
        o = odds_tables(c)
        jra = c['jra']
        base = race_base(c, jra)
        for layout, v50 in (('pat98', False), ('patv50', True)):
            folder = os.path.join(HERE, 'pat', key, layout)
            head = odds_header(c, jra)
            write(os.path.join(folder, 'Zo-%s.jra' % base), head + zo_body(c, o, v50) + b'\r')
            write(os.path.join(folder, 'Uo-%s.jra' % base), head + uo_body(c, o, v50) + b'\r')
            if v50:
                write(os.path.join(folder, 'So-%s.jra' % base), head + so_body(c, o) + b'\r')
                write(os.path.join(folder, 'Yo-%s.jra' % base), head + yo_body(c, o) + b'\r')
            if c['card']:
                write(os.path.join(folder, 'De-%s.jra' % base), card_header(c, jra, 'De') + de_body(c) + b'\r')
                write(os.path.join(folder, 'UT-%s.jra' % base), card_header(c, jra, 'UT') + ut_body(c) + b'\r')
            write(os.path.join(folder, 'Ks-%s.jra' % ks_name(c, jra)), ks_file(c, jra, v50) + b'\r')
    for layout, v50 in (('pat98', False), ('patv50', True)):
        for codes, jra in (('local', False), ('jra', True)):
            folder = os.path.join(HERE, 'pat', 'kaisai', '%s-%s' % (layout, codes))
            for i, m in enumerate(MEETINGS):
                write(os.path.join(folder, 'Uy-%s.jra' % 'AB'[i]), kaisai_record(m, i, jra, v50))
    for key in ('ka12', 'oi05'):
        write(os.path.join(HERE, 'csv', key + '.csv'), csv_file(CASES[key]))


if __name__ == '__main__':
    main()
