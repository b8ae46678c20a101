#!/usr/bin/env python3
"""Makes the card tables' sample data from their control tables, kept here apart from the client:
the six table layouts (data/ui/cardtables.txt), the card faces and table sprites as map pictures
(data/textures/bitmaps/interface4/...: white cards with their rank and suit, the felt with its rim,
chips, bubbles naming the bets, the result, fold, start and exchange signs, timer digits), and the
control kinds of each layout for the tests (tests/support/CardTableLayouts.h).
Run from the repository root: python3 tools/cardtables/make_cardtables.py"""
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PICTURES = os.path.join(ROOT, "data/textures/bitmaps/interface4")

# Seat panels by turn position (0 the local seat at the bottom), table 800 x 600. A panel: the name
# line, the timer, the owner's and the lead's marks on its first row; the money and the banish button
# on the second; the hand's name; the cards; the seat's bet with its exchange mark right of it; the
# four- and three-card tables' exchange counts below. The top seats stand low enough that their bet
# bubbles (30 above a panel) clear the stake and the gain along the table's top.
SEATS = [(310, 420), (610, 270), (610, 50), (10, 50), (10, 270)]
CARD_W, CARD_H, CARD_STEP = 40, 56, 44
RIM_TOP = 22  # the felt's rim starts below the top line of captions and values
BANISH_W = 50
HAND_X, HAND_Y, HAND_W, HAND_H = 456, 470, 180, 20  # the two-card table's hand name, right of its cards and result

# Captions of the values that stand alone: (x, y, width, text); each value's box lies right of it.
CAPTIONS = [(10, 4, 46, "Stake"), (630, 4, 76, "Your gain"), (270, 170, 66, "Pot"), (270, 186, 66, "To call")]

# The hand-name buttons of the two-card table (index 0..21) and the layout texts they show: the hand
# of each button (its first hand code's name; index 18 holds every point hand).
HAND_TEXTS = ["Light pair", "Ten pair", "Nine pair", "Eight pair", "Seven pair", "Six pair", "Five pair",
              "Four pair", "Three pair", "Two pair", "One pair", "One and two", "One and four", "One and nine",
              "One and ten", "Four and ten", "Four and six", "Nine points", "Points", "Pair catcher (3 and 7)",
              "Four and nine", "Four and nine, the fools' hand"]
BET_TEXTS = [("Double", 20497), ("Check", 20499), ("Half", 20496), ("Ping", 20498), ("Call", 20500),
             ("Die", 20524), ("Full", 20495)]
TEXT_IDS = {"Leave": 20442, "Talk": 20490, "Auto": 20501, "Banish": 20525, "Change": 20526, "Pass": 20527}
for i, t in enumerate(HAND_TEXTS):
    TEXT_IDS["hand%d" % i] = 20502 + i


def family(sutda, cards, fresh):
    """{control number: (kind, x, y, w, h, text)} of one layout; a button's text is a key of TEXT_IDS
    or a bet's name."""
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
    seats([16, 13, 12, 14, 15], "owner", 152, 1, 14, 14)
    seats([21, 19, 17, 18, 20], "lead", 168, 1, 14, 14)
    put(97 if S else 107, "box", 380, 290, 1, 1)
    seats([102, 120, 118, 119, 121] if S else [115, 133, 131, 132, 134], "textbox", 0, 32, 182, 16)
    seats([36, 34, 33, 83, 35] if S else [36, 34, 33, 49, 35], "textbox", 0, 0, 128, 16)
    seats([93, 91, 89, 90, 92] if S else [59, 57, 55, 56, 58], "textbox", 0, 16, 128, 16)
    put(95 if S else 61, "textbox", 60, 4, 100, 16)
    for i, n in enumerate([27, 28, 29]):
        put(n, "textbox", 340 + 40 * i, 170, 40, 16)
    for i, n in enumerate([30, 31, 32]):
        put(n, "textbox", 340 + 40 * i, 186, 40, 16)
    seats([88, 86, 84, 85, 87] if S else [54, 52, 50, 51, 53], "textbox", 130, 0, 20, 16)
    bets = [7, 9, 6, 8, 10, 68, 5] if S else [7, 9, 6, 8, 10, 44, 5]
    for a, n in enumerate(bets):
        put(n, "button", 300 + 70 * a, 572, 64, 24, BET_TEXTS[a][0])
    put(39 if S else 37, "button", 560, 540, 70, 24, "Auto")
    put(40 if S else 38, "button", 640, 540, 70, 24, "Leave")
    for p, n in enumerate([70, 69, 71, 72] if S else [46, 45, 47, 48]):
        put(n, "button", SEATS[p + 1][0] + 132, SEATS[p + 1][1] + 16, BANISH_W, 16, "Banish")
    put(94 if S else 60, "textbox", 710, 4, 84, 16)
    seats([67, 65, 63, 64, 66] if S else [43, 41, 39, 40, 42], "turn", -8, 0, 6, 14)
    seats([146, 144, 142, 143, 145] if S else [170, 168, 166, 167, 169], "turn", -8, 16, 6, 14)
    put(78 if S else 92, "button", 640, 500, 70, 24, "Change")
    put(82 if S else 93, "button", 560, 500, 70, 24, "Pass")
    put(98 if S else 108, "box", 350, 120, 1, 1)
    put(99 if S else 109, "box", 520, 420, 1, 1)
    seats([107, 105, 103, 104, 106] if S else [120, 118, 116, 117, 119], "box", 96, 110, 1, 1)
    seats([112, 110, 108, 109, 111] if S else [125, 123, 121, 122, 124], "box", 100, -30, 1, 1)
    # The result marks: beside the two-card table's cards, over the four and three cards of the others.
    # A win is drawn at the box, a loss 40 right and down: both below the hand's name (32 to 48) and,
    # on the two-card table, clear of the cards (0 to 84) and left of the own hand's button.
    seats([117, 115, 113, 114, 116] if S else [130, 128, 126, 127, 129], "box", 84 if S else 0, 50, 1, 1)
    piles = [124, 123, 126, 122, 125, 131, 128, 127, 130, 129] if S else [137, 136, 139, 135, 138, 144, 141, 140, 143, 142]
    for i, n in enumerate(piles):
        put(n, "box", 332 + 27 * (i % 5), 204 + 28 * (i // 5), 1, 1)
    seats([151, 149, 147, 148, 150] if S else [175, 173, 171, 172, 174], "textbox", 0, 110, 90, 16)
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
        put(n, "slot", SEATS[0][0] + CARD_STEP * k, SEATS[0][1] + 30, CARD_W, CARD_H)
    if S:
        # Only the hand of the local seat is shown, so every hand's button has the one place.
        for i in range(22):
            put(41 + i, "button", HAND_X, HAND_Y, HAND_W, HAND_H, "hand%d" % i)
    else:
        for i, n in enumerate([112, 113, 114, 110, 111]):
            put(n, "hint", 300, 300, 200, 20)
        for p, first in enumerate([89, 83, 77, 80, 86]):
            for i in range(3):
                put(first + i, "textbox", SEATS[p][0] + 62 * i, SEATS[p][1] + 126, 60, 16)
        put(165, "box", 325, 140, 1, 1)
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

# The interface images the layouts name (data/ui/InterfaceTexture.cit) and their pictures
# (data/textures/bitmaps/interface4/ui/): the felt, the button faces by size and state, the slot a
# chosen card rises to, the marks and the exchange hint.
FELT = 0x8ad2
BUTTON_FACES = {(64, 24): (0x8ad6, 0x8ad7, 0x8ad8), (70, 24): (0x8ad9, 0x8ada, 0x8adb),
                (BANISH_W, 16): (0x8e09, 0x8e0a, 0x8e0b), (HAND_W, HAND_H): (0x8e0c, 0x8e0d, 0x8e0e),
                (1, 1): (0xe01, 0x8414, 0x8415)}
IMAGES = {"owner": 0x8e06, "lead": 0x8e07, "turn": 0x8e08, "hint": 0x8e0f}
SLOT = (0x8e04, 0x8e05, 0x8e05)
CAPTION_COLOURS = "colours=FFF0E8D0,FFFFFFA0,FFC0B080"


def layout_text():
    out = ["# The card tables' layouts, made by tools/cardtables/make_cardtables.py from its control tables;",
           "# see tools/makeui/main.cpp. Buttons and roles are known by their index in the control list."]
    ident = 30000
    for name, S, cards, fresh in LAYOUTS:
        c = family(S, cards, fresh)
        out += ["", "[%s]" % name, "version = 1.4", "rect = 0 0 800 600", "anchor = 4",
                "image kind=image id=%d size=800,600 imageid=0x%x" % (ident, FELT)]
        ident += 1
        for x, y, w, text in CAPTIONS:
            out.append('image kind=textbox id=%d cv=1.2 offset=%d,%d size=%d,16 text="%s" %s fontsize=10 align=2'
                       % (ident, x, y, w, text, CAPTION_COLOURS))
            ident += 1
        for n in range(len(c)):
            kind, x, y, w, h, text = c[n]
            shown = {"owner": "image", "lead": "image", "turn": "image", "hint": "image", "slot": "button"}.get(kind, kind)
            line = "control kind=%s id=%d cv=1.2 offset=%d,%d size=%d,%d" % (shown, ident, x, y, w, h)
            ident += 1
            caption = ""
            if kind == "textbox":
                line += ' text="%s" fontsize=10' % text
            elif kind == "button" and text:
                caption = HAND_TEXTS[int(text[4:])] if text.startswith("hand") else text
                textid = dict(BET_TEXTS).get(text) or TEXT_IDS[text]
                line += ' text="%s" textid=%d' % (caption, textid)
            elif kind in ("button", "slot"):
                line += ' text=""'
            elif shown == "image":
                line += " imageid=0x%x" % IMAGES[kind]
            out.append(line)
            if shown == "button":
                faces = SLOT if kind == "slot" else BUTTON_FACES[(w, h) if (w, h) in BUTTON_FACES else (1, 1)]
                for face in faces:
                    out.append("  control kind=image id=%d size=%d,%d imageid=0x%x" % (ident, w, h, face))
                    ident += 1
                if caption:
                    out.append('  control kind=textbox id=%d cv=1.2 size=%d,%d text="%s" %s fontsize=12 align=3'
                               % (ident, w, h, caption, CAPTION_COLOURS))
                    ident += 1
    return "\n".join(out) + "\n"


def kinds_header():
    code = {"button": "b", "image": "i", "box": "x", "textbox": "t", "owner": "i", "lead": "i", "turn": "i",
            "hint": "i", "slot": "b"}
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


# The pictures: (folder below interface4, file name without ".qtx", lines of its map picture).
INK = {"heart": (200, 20, 30), "diamond": (200, 20, 30), "spade": (25, 25, 30), "club": (25, 25, 30)}
CARD_WHITE, CARD_EDGE = (250, 250, 245), (120, 120, 110)


def card_edge(w, h):
    return ["rect 0 0 %d 1 %d %d %d" % ((w,) + CARD_EDGE), "rect 0 %d %d 1 %d %d %d" % ((h - 1, w) + CARD_EDGE),
            "rect 0 0 1 %d %d %d %d" % ((h,) + CARD_EDGE), "rect %d 0 1 %d %d %d %d" % ((w - 1, h) + CARD_EDGE)]


def card_face(suit, rank, w=CARD_W, h=CARD_H):
    """A white card: its rank and a small suit in the top-left corner, the suit large in the middle
    (on a gold panel for a court card), the rank again at the bottom right. Drawn for the card tables'
    40 x 56; a larger card (baccarat's 48 x 68) spreads the same marks over its face."""
    part = {1: "A", 11: "J", 12: "Q", 13: "K"}.get(rank, str(rank))
    ink = INK[suit]
    X = lambda v: v * w // CARD_W
    Y = lambda v: v * h // CARD_H
    lines = ["size %d %d" % (w, h), "# the %s of %ss" % (part, suit), "fill %d %d %d" % CARD_WHITE]
    lines += card_edge(w, h)
    corner = 8 if len(part) == 1 else 13
    lines.append("label %d %d 2 %d %d %d %s" % ((X(corner), Y(3)) + ink + (part,)))
    lines.append("suit %d %d 9 %d %d %d %s" % ((X(8), Y(23)) + ink + (suit,)))
    if rank >= 11:
        lines.append("rect %d %d %d %d 230 200 90" % (X(14), Y(22), X(23), Y(30)))
        lines.append("rect %d %d %d 1 150 120 40" % (X(14), Y(22), X(23)))
        lines.append("rect %d %d %d 1 150 120 40" % (X(14), Y(51), X(23)))
    lines.append("suit %d %d %d %d %d %d %s" % ((X(25), Y(37), 24 if rank == 1 else 18) + ink + (suit,)))
    lines.append("label %d %d 1 %d %d %d %s" % ((w - 7 if len(part) == 1 else w - 9, Y(46)) + ink + (part,)))
    return lines


# Baccarat's own pictures, by their registry ids (data/ui/InterfaceTexture.cit, the table's layouts in
# data/ui/baccarat.txt): the 52 faces (suit s, rank k at 0x8f00 + 13 s + k - 1), the countdown's big
# digits 1 to 9 (0x8f40 + n) and the hand points 0 to 10 (0x8f50 + n).
BACCARAT_FACE, BACCARAT_COUNT, BACCARAT_POINT = 0x8f00, 0x8f40, 0x8f50


def baccarat_pictures():
    out = []
    for s, (suit, letter) in enumerate(zip(("club", "heart", "diamond", "spade"), "chds")):
        for rank in range(1, 14):
            part = {1: "a", 11: "j", 12: "q", 13: "k"}.get(rank, str(rank))
            out.append((BACCARAT_FACE + 13 * s + rank - 1, "bakara_face_%s_%s" % (letter, part), card_face(suit, rank, 48, 68)))
    for n in range(1, 10):
        out.append((BACCARAT_COUNT + n, "bakara_count_%d" % n,
                    ["size 60 80", "clear", "disc 30 40 29 230 120 20", "ring 30 40 29 3 255 240 200",
                     "label 30 19 6 255 255 255 %d" % n]))
    for n in range(0, 11):
        out.append((BACCARAT_POINT + n, "bakara_point_%d" % n,
                    ["size 30 40", "fill 40 60 110", "mark", "label 15 13 %d 255 255 255 %d" % (2 if n == 10 else 3, n)]))
    return out


def card_back(gold):
    """The back: a blue lattice inside a white border (with a gold ring on the chosen back)."""
    lines = ["size %d %d" % (CARD_W, CARD_H), "# a card's back", "fill %d %d %d" % CARD_WHITE]
    lines += card_edge(CARD_W, CARD_H)
    lines.append("rect 3 3 34 50 40 60 150")
    for k in range(-48, 40, 8):
        lines.append("line %d 3 %d 53 1 90 110 200" % (3 + k, 53 + k))
        lines.append("line %d 3 %d 53 1 90 110 200" % (37 - k, -13 - k))
    lines.append("rect 0 0 3 56 %d %d %d" % CARD_WHITE)
    lines.append("rect 37 0 3 56 %d %d %d" % CARD_WHITE)
    lines += card_edge(CARD_W, CARD_H)
    lines.append("ring 20 28 9 3 %s" % ("230 190 60" if gold else "250 250 245"))
    return lines


def joker():
    lines = ["size %d %d" % (CARD_W, CARD_H), "# the joker", "fill %d %d %d" % CARD_WHITE]
    lines += card_edge(CARD_W, CARD_H)
    lines += ["poly 200 20 30 8 30 14 14 20 26 26 14 32 30 32 36 8 36", "disc 14 13 3 230 190 60",
              "disc 26 13 3 230 190 60", "label 20 42 1 25 25 30 JOKER"]
    return lines


def plate(w, h, rgb, text, scale, ink=(255, 255, 255), face="mark"):
    """A sign: a shaded plate with a word on it."""
    top = max(0, (h - 7 * scale) // 2)
    return ["size %d %d" % (w, h), "fill %d %d %d" % rgb, face, "label %d %d %d %d %d %d %s" % ((w // 2, top, scale) + ink + (text,))]


def bubble(text):
    return ["size 80 26", "fill 250 250 235", "bubble", "label 40 6 2 170 30 30 %s" % text]


def chips(level):
    """A pile of `level` chips, red and white, the lowest at the bottom."""
    h = 6 + 4 * level
    lines = ["size 24 %d" % h, "clear"]
    for k in range(level):
        y = h - 6 - 4 * k
        lines += ["rect 1 %d 22 5 90 20 20" % y, "rect 2 %d 20 3 200 40 40" % (y + 1),
                  "rect 6 %d 3 3 245 240 230" % (y + 1), "rect 15 %d 3 3 245 240 230" % (y + 1)]
    return lines


def digit(size, value, rgb):
    r = size // 2
    scale = 3 if size >= 30 else 2
    return ["size %d %d" % (size, size), "clear", "disc %d %d %d %d %d %d" % ((r, r, r - 1) + rgb),
            "ring %d %d %d 2 250 250 240" % (r, r, r - 1), "label %d %d %d 255 255 255 %d" % (r, r - 7 * scale // 2, scale, value)]


def win_frame(frame):
    """Frame 0..14 of the win mark: WIN on gold, a glint running across it."""
    x = 4 + frame * 4
    return ["size 60 30", "fill 220 170 40", "mark", "disc %d 6 3 255 250 200" % x, "disc %d 24 2 255 250 200" % (56 - x),
            "label 30 8 2 120 40 10 WIN"]


def pictures():
    out = []
    for folder, prefix in (("pet", "07_card"), ("bakara", "card")):
        for suit, letter in zip(("club", "heart", "diamond", "spade"), "chds"):
            for rank in range(1, 14):
                part = {1: "a", 11: "j", 12: "q", 13: "k"}.get(rank, str(rank))
                out.append((folder, "%s_%s_%s" % (prefix, letter, part), card_face(suit, rank)))
        out.append((folder, prefix + "_b_0", card_back(False)))
        out.append((folder, prefix + "_j_0", joker()))
        out.append((folder, prefix + "_b_a", card_back(True)))
    # Bubbles by bet action 0..6 (their files), then the thinking bubble.
    for n, (name, _) in zip([5, 4, 6, 1, 3, 2, 7], BET_TEXTS):
        out.append(("pet", "07_card_bub_%d" % n, bubble(name.upper())))
    out.append(("pet", "07_card_bub_8", bubble("...")))
    for i in range(1, 4):
        out.append(("pet", "07_card_select_%d" % i, plate(40, 20, (60, 90, 160), str(i), 2)))
    for name, text in (("07_card_alpa", "A"), ("07_card_alpa_2", "B"), ("07_card_alpa_3", "C")):
        out.append(("pet", name, plate(20, 20, (60, 90, 160), text, 2)))
    for t in range(6):
        out.append(("bakara", "card_count%d" % t, digit(32, t, (220, 90, 20))))
        out.append(("bakara", "card_n_%d" % t, digit(16, t, (220, 90, 20))))
    out.append(("bakara", "card_win_s", plate(100, 40, (200, 150, 30), "START", 3, (255, 255, 255), "frame")))
    out.append(("pet", "07_card_diemessage", plate(60, 20, (150, 30, 30), "FOLD", 2)))
    for level in range(1, 6):
        out.append(("pet", "07_card_cron_%d" % level, chips(level)))
    for frame in range(15):
        out.append(("basicaction", "pong_win_a%d" % frame, win_frame(frame)))
    out.append(("basicaction", "pong_lose_a", plate(60, 30, (70, 80, 110), "LOSE", 2)))
    out.append(("pet", "07_card_draw", plate(60, 30, (90, 110, 90), "DRAW", 2)))
    out.append(("pet", "07_card_change_pass", plate(60, 16, (70, 80, 110), "PASS", 1)))
    for n in range(1, 5):
        out.append(("pet", "07_card_change_%d" % n, plate(60, 16, (40, 110, 140), "CHANGED %d" % n, 1)))
    for n, text in enumerate(["MORNING DRAW", "NOON DRAW", "EVENING DRAW", "LAST BETS"], 1):
        out.append(("font", "07_font_card_dog%d" % n, plate(150, 20, (40, 70, 110), text, 2)))
    # The layouts' own images.
    felt = ["size 800 600", "also 800 600", "fill 20 90 50", "backdrop"]
    # The table's wooden rim and a gold line inside it, around the felt. Its top side runs below the
    # line of the stake, the table's title and the gain (4 to 20), which a rim through them struck out.
    for inset, thick, rgb in ((6, 5, "110 70 35"), (13, 1, "200 170 80")):
        top = inset + RIM_TOP - 6
        w, h = 800 - 2 * inset, 600 - inset - top
        felt += ["rect %d %d %d %d %s" % (inset, top, w, thick, rgb), "rect %d %d %d %d %s" % (inset, 600 - inset - thick, w, thick, rgb),
                 "rect %d %d %d %d %s" % (inset, top, thick, h, rgb), "rect %d %d %d %d %s" % (800 - inset - thick, top, thick, h, rgb)]
    out.append(("ui", "cardtable_felt", felt))
    sizes = ["also %d %d" % wh for wh in [(64, 24), (70, 24), (38, 18), (30, 16), (BANISH_W, 16), (HAND_W, HAND_H)]]
    for state, suffix in (("normal", ""), ("hover", "_hover"), ("pressed", "_pressed")):
        out.append(("ui", "cardtable_button" + suffix, ["size 40 56"] + sizes + ["fill 150 120 60", "button " + state]))
    # The place a chosen card rises to: its corners, and its whole edge under the pointer.
    rgb = "200 220 190"
    out.append(("ui", "cardtable_slot", ["size 40 56", "clear"] + ["rect %d %d %d %d %s" % (x, y, w, h, rgb) for x, y, w, h in
               ((0, 52, 1, 4), (0, 55, 4, 1), (39, 52, 1, 4), (36, 55, 4, 1), (0, 20, 1, 4), (39, 20, 1, 4))]))
    rgb = "250 240 170"
    out.append(("ui", "cardtable_slot_hover", ["size 40 56", "clear", "rect 0 0 40 1 %s" % rgb, "rect 0 55 40 1 %s" % rgb,
                                               "rect 0 0 1 56 %s" % rgb, "rect 39 0 1 56 %s" % rgb]))
    out.append(("ui", "cardtable_owner", ["size 14 14", "clear", "poly 120 90 20 0 13 0 2 4 6 7 0 10 6 14 2 14 13",
                                          "poly 235 195 45 1 12 1 4 4 7 7 2 10 7 13 4 13 12"]))
    out.append(("ui", "cardtable_lead", ["size 14 14", "clear", "disc 7 7 6 245 245 240", "ring 7 7 6 1 60 60 60",
                                         "label 7 4 1 30 30 30 1"]))
    out.append(("ui", "cardtable_turn", ["size 6 14", "clear", "poly 250 220 60 0 1 5 7 0 13"]))
    out.append(("ui", "cardtable_hint", plate(200, 20, (40, 70, 110), "PICK THE CARDS TO CHANGE", 1)))
    return out


def write_pictures():
    for folder, name, lines in pictures():
        path = os.path.join(PICTURES, folder)
        os.makedirs(path, exist_ok=True)
        for old in (name + ".qtx.solid",):
            if os.path.exists(os.path.join(path, old)):
                os.remove(os.path.join(path, old))
        with open(os.path.join(path, name + ".qtx.map"), "w") as f:
            f.write("# %s: made by tools/cardtables/make_cardtables.py\n" % name)
            f.write("\n".join(lines) + "\n")
    for _, name, lines in baccarat_pictures():
        with open(os.path.join(PICTURES, "ui", name + ".qtx.map"), "w") as f:
            f.write("# %s: made by tools/cardtables/make_cardtables.py\n" % name)
            f.write("\n".join(lines) + "\n")


def main():
    with open(os.path.join(ROOT, "data/ui/cardtables.txt"), "w") as f:
        f.write(layout_text())
    with open(os.path.join(ROOT, "tests/support/CardTableLayouts.h"), "w") as f:
        f.write(kinds_header())
    write_pictures()


if __name__ == "__main__":
    main()
