#!/usr/bin/env python3
"""Makes the card tables' sample data from their control tables, kept here apart from the client:
the six table layouts (data/ui/cardtables.txt), the card faces and table sprites
(data/textures/bitmaps/interface4/...: one solid colour each, see FaceColour and SpriteColour),
and the control kinds of each layout for the tests (tests/support/CardTableLayouts.h).
Run from the repository root: python3 tools/cardtables/make_cardtables.py"""
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Seat panels by turn position (0 the local seat at the bottom), table 800 x 600.
SEATS = [(310, 420), (610, 270), (610, 40), (10, 40), (10, 270)]
CARD_W, CARD_H, CARD_STEP = 40, 56, 44


def family(sutda, cards, fresh):
    """{control number: (kind, x, y, w, h, text)} of one layout."""
    c = {}

    def put(n, kind, x, y, w, h, text=""):
        assert n not in c, n
        c[n] = (kind, x, y, w, h, text)

    def seats(numbers, kind, dx, dy, w, h, text=""):
        for p, n in enumerate(numbers):
            put(n, kind, SEATS[p][0] + dx, SEATS[p][1] + dy, w, h, text)

    S = sutda
    put(0, "textbox", 200, 4, 400, 18, "Card table")
    put(1, "button", 0, 0, 1, 1)
    put(2, "box", 10, 420, 280, 140)
    put(11, "box", 330, 200, 140, 60)
    seats([16, 13, 12, 14, 15], "image", 182, 18, 14, 14)
    seats([21, 19, 17, 18, 20], "image", 182, 34, 14, 14)
    put(97 if S else 107, "box", 380, 290, 1, 1)
    seats([102, 120, 118, 119, 121] if S else [115, 133, 131, 132, 134], "textbox", 0, 32, 180, 16)
    seats([36, 34, 33, 83, 35] if S else [36, 34, 33, 49, 35], "textbox", 0, 0, 140, 16)
    seats([93, 91, 89, 90, 92] if S else [59, 57, 55, 56, 58], "textbox", 0, 16, 140, 16)
    put(95 if S else 61, "textbox", 10, 4, 150, 16)
    for i, n in enumerate([27, 28, 29]):
        put(n, "textbox", 340 + 40 * i, 170, 40, 16)
    for i, n in enumerate([30, 31, 32]):
        put(n, "textbox", 340 + 40 * i, 186, 40, 16)
    seats([88, 86, 84, 85, 87] if S else [54, 52, 50, 51, 53], "textbox", 150, 0, 30, 16)
    bets = [7, 9, 6, 8, 10, 68, 5] if S else [7, 9, 6, 8, 10, 44, 5]
    for a, n in enumerate(bets):
        put(n, "button", 300 + 70 * a, 572, 64, 24, "Bet %d" % a)
    put(39 if S else 37, "button", 560, 540, 70, 24, "Auto")
    put(40 if S else 38, "button", 640, 540, 70, 24, "Leave")
    for p, n in enumerate([70, 69, 71, 72] if S else [46, 45, 47, 48]):
        put(n, "button", SEATS[p + 1][0] + 150, SEATS[p + 1][1] + 16, 30, 16, "Out")
    put(94 if S else 60, "textbox", 640, 4, 150, 16)
    seats([67, 65, 63, 64, 66] if S else [43, 41, 39, 40, 42], "image", -8, 0, 6, 14)
    seats([146, 144, 142, 143, 145] if S else [170, 168, 166, 167, 169], "image", -8, 16, 6, 14)
    put(78 if S else 92, "button", 500, 530, 70, 24, "Change")
    put(82 if S else 93, "button", 420, 530, 70, 24, "Pass")
    put(98 if S else 108, "box", 350, 120, 1, 1)
    put(99 if S else 109, "box", 520, 420, 1, 1)
    seats([107, 105, 103, 104, 106] if S else [120, 118, 116, 117, 119], "box", 140, 52, 1, 1)
    seats([112, 110, 108, 109, 111] if S else [125, 123, 121, 122, 124], "box", 120, -28, 1, 1)
    seats([117, 115, 113, 114, 116] if S else [130, 128, 126, 127, 129], "box", 0, 40, 1, 1)
    piles = [124, 123, 126, 122, 125, 131, 128, 127, 130, 129] if S else [137, 136, 139, 135, 138, 144, 141, 140, 143, 142]
    for i, n in enumerate(piles):
        put(n, "box", 332 + 27 * (i % 5), 204 + 28 * (i // 5), 1, 1)
    seats([151, 149, 147, 148, 150] if S else [175, 173, 171, 172, 174], "textbox", 0, 110, 140, 16)
    if fresh:
        put(157 if S else 181, "button", 720, 540, 70, 24, "Talk")
        put(158 if S else 182, "textbox", 720, 520, 70, 16)
    # Cards: slots of every seat and the local seat's choice buttons (where a chosen card rises).
    if S:
        slots = [(140, 141), (136, 137), (132, 133), (134, 135), (138, 139)]
        choice = [37, 38]
    elif cards == 4:
        slots = [(164, 163, 162, 161), (156, 155, 154, 153), (148, 147, 146, 145), (152, 151, 150, 149),
                 (160, 159, 158, 157)]
        choice = [95, 96, 97, 98]
    else:
        slots = [(163, 162, 161), (155, 154, 153), (147, 146, 145), (151, 150, 149), (159, 158, 157)]
        choice = [96, 97, 98]
    for p, seat in enumerate(slots):
        for k, n in enumerate(seat):
            put(n, "box", SEATS[p][0] + CARD_STEP * k, SEATS[p][1] + 50, CARD_W, CARD_H)
    for k, n in enumerate(choice):
        put(n, "button", SEATS[0][0] + CARD_STEP * k, SEATS[0][1] + 30, CARD_W, CARD_H)
    if S:
        for i in range(22):
            put(41 + i, "button", 560 + 40 * (i % 6), 440 + 20 * (i // 6), 38, 18, "H%d" % i)
    else:
        for i, n in enumerate([112, 113, 114, 110, 111]):
            put(n, "image", 300, 300, 200, 20)
        for p, first in enumerate([89, 83, 77, 80, 86]):
            for i in range(3):
                put(first + i, "textbox", SEATS[p][0] + 110 + 24 * i, SEATS[p][1] + 16, 22, 16)
        put(165, "box", 360, 140, 1, 1)
    count = (159 if fresh else 157) if S else (183 if fresh else 181)
    for n in range(count):
        if n not in c:
            c[n] = ("box", 0, 0, 1, 1, "")
    assert sorted(c) == list(range(count)), (S, cards, fresh)
    return c


LAYOUTS = [
    ("07_Card_Stand_Game_New.ui", True, 2, True),
    ("07_Card_Stand_Game.ui", True, 2, False),
    ("07_Card_Dog_Game_New.ui", False, 4, True),
    ("07_Card_Dog_Game.ui", False, 4, False),
    ("07_Card_20Dog_Game_New.ui", False, 3, True),
    ("07_Card_20Dog_Game.ui", False, 3, False),
]
FELT, BUTTON, MARK = 0xE00, 0xE01, 0xE02


def layout_text():
    out = ["# The card tables' layouts, made by tools/cardtables/make_cardtables.py from its control tables;",
           "# see tools/makeui/main.cpp. Buttons and roles are known by their index in the control list."]
    ident = 30000
    for name, S, cards, fresh in LAYOUTS:
        c = family(S, cards, fresh)
        out += ["", "[%s]" % name, "version = 1.4", "rect = 0 0 800 600", "anchor = 4",
                "image kind=image id=%d size=800,600 imageid=0x%x" % (ident, FELT)]
        ident += 1
        for n in range(len(c)):
            kind, x, y, w, h, text = c[n]
            line = "control kind=%s id=%d cv=1.2 offset=%d,%d size=%d,%d" % (kind, ident, x, y, w, h)
            ident += 1
            if kind == "textbox":
                line += ' text="%s" fontsize=10' % text
            elif kind == "button":
                line += ' text="%s"' % text
            elif kind == "image":
                line += " imageid=0x%x" % MARK
            out.append(line)
            if kind == "button":
                for _ in range(3):
                    out.append("  control kind=image id=%d size=%d,%d imageid=0x%x" % (ident, w, h, BUTTON))
                    ident += 1
    return "\n".join(out) + "\n"


def kinds_header():
    code = {"button": "b", "image": "i", "box": "x", "textbox": "t"}
    out = ["#pragma once", "// Made by tools/cardtables/make_cardtables.py: the control kinds of the six card-table layouts",
           "// ('b' button, 'i' image, 'x' box, 't' text box), one letter per control in layout order.",
           "namespace kit {", ""]
    for name, S, cards, fresh in LAYOUTS:
        c = family(S, cards, fresh)
        ident = "k" + name.replace(".ui", "").replace("07_Card_", "").replace("_", "") + "Kinds"
        out.append('constexpr const char* %s =' % ident)
        s = "".join(code[c[n][0]] for n in range(len(c)))
        for i in range(0, len(s), 80):
            out.append('    "%s"%s' % (s[i:i + 80], ";" if i + 80 >= len(s) else ""))
    out += ["", "}  // namespace kit", ""]
    return "\n".join(out)


def FaceColour(code, plain):
    """The generated colour of a card face: suit in red, rank in green, the map in blue."""
    if code >= 1000:
        return (250, 250 - 40 * (code - 1000), 40 if plain else 200)
    return (40 + 50 * (code // 100), 18 * (code % 100), 60 if plain else 160)


def SpriteColour(key):
    return (200 - 3 * key, 20 + 3 * key, (90 + 37 * key) % 256)


def solid(folder, name, w, h, rgb):
    path = os.path.join(ROOT, "data/textures/bitmaps/interface4", folder)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name.lower() + ".solid"), "w") as f:
        f.write("%d %d %d %d %d targa\n" % (w, h, rgb[0], rgb[1], rgb[2]))


def images():
    for plain, folder, prefix in ((True, "pet", "07_Card"), (False, "bakara", "Card")):
        for suit, letter in enumerate("CHDS", 1):
            for rank in range(1, 14):
                part = {1: "A", 11: "J", 12: "Q", 13: "K"}.get(rank, str(rank))
                solid(folder, "%s_%s_%s.qtx" % (prefix, letter, part), CARD_W, CARD_H, FaceColour(100 * suit + rank, plain))
        for code, part in ((1000, "B_0"), (1001, "J_0"), (1002, "B_A")):
            solid(folder, "%s_%s.qtx" % (prefix, part), CARD_W, CARD_H, FaceColour(code, plain))
    sprites = {}
    for key, n in enumerate([5, 4, 6, 1, 3, 2, 7, 8]):
        sprites[key] = ("pet", "07_Card_Bub_%d.qtx" % n, 48, 24)
    for i in range(1, 4):
        sprites[10 + i] = ("pet", "07_Card_Select_%d.qtx" % i, 40, 20)
    for i in range(6):
        sprites[14 + i] = ("bakara", "card_count%d.qtx" % i, 32, 32)
        sprites[30 + i] = ("bakara", "card_n_%d.qtx" % i, 20, 20)
    sprites[20] = ("bakara", "card_win_s.qtx", 100, 40)
    sprites[21] = ("pet", "07_Card_DieMessage.qtx", 60, 20)
    for key, name in ((22, "07_Card_Alpa_3.qtx"), (23, "07_Card_Alpa.qtx"), (24, "07_Card_Alpa_2.qtx")):
        sprites[key] = ("pet", name, 20, 20)
    for i in range(1, 6):
        sprites[24 + i] = ("pet", "07_Card_Cron_%d.qtx" % i, 24, 6 + 4 * i)
    for i in range(15):
        sprites[36 + i] = ("basicaction", "Pong_Win_A%d.qtx" % i, 60, 30)
    sprites[51] = ("basicaction", "Pong_Lose_A.qtx", 60, 30)
    sprites[52] = ("pet", "07_card_draw.qtx", 60, 30)
    sprites[53] = ("pet", "07_Card_Change_Pass.qtx", 30, 16)
    for i in range(1, 5):
        sprites[53 + i] = ("pet", "07_Card_Change_%d.qtx" % i, 30, 16)
        sprites[57 + i] = ("font", "07_Font_Card_Dog%d.qtx" % i, 80, 20)
    for key, (folder, name, w, h) in sprites.items():
        solid(folder, name, w, h, SpriteColour(key))
    solid("ui", "cardtable_felt.qtx", 800, 600, (20, 90, 50))
    solid("ui", "cardtable_button.qtx", 64, 24, (150, 120, 60))
    solid("ui", "cardtable_mark.qtx", 14, 14, (230, 200, 40))


def main():
    with open(os.path.join(ROOT, "data/ui/cardtables.txt"), "w") as f:
        f.write(layout_text())
    with open(os.path.join(ROOT, "tests/support/CardTableLayouts.h"), "w") as f:
        f.write(kinds_header())
    images()


if __name__ == "__main__":
    main()
