' The sample tutorial, copied to bitmaps\interface4\tutorial\: the first room (room 191, tile 4-1), a new
' character's first steps in four blocks, each opened by a switch the one before it set: the bags (I),
' the character window (C), the walk to the room's north gate and the way out. Lines starting with an
' apostrophe or a space are comments; a message ends at a comma, so none holds one.
' The north gate of the first room, 1500 to 5500 ahead of its middle (1100032, 313600), where the
' camera looks: the mini map's arrow points at its middle.
@0
POS 1098000 315100 1102000 319100
' The greeting, two seconds after the character has come in (the game screen has laid out its
' windows): the world introduction on the left, the first screen picture on the right, the pointer at
' the menu bar's inventory button.
{
IFSWITCH 0 0
[
WAIT 2000
OPEN UITUTOKAVELWORLD
PIC "tuto_screen01.dds" 1 1
OPEN UITUTOSCREENDLG1
BOX 0 1 INVENTORY
MSG "Welcome! Press I to open your bags"
SWITCH 0 1
]
}
' The bags open: the character window next.
{
IFSWITCH 0 1
IFOPEN INVENTORY 1
[
BOX 0 0 INVENTORY
PIC "tuto_screen02.dds" 1 1
OPEN UITUTOSCREENDLG1
BOX 0 1 STATUS
MSG "Well done! Now press C to see your character"
SWITCH 0 2
]
}
' The character window open: the walk to the gate, the mini map's arrow on.
{
IFSWITCH 0 2
IFOPEN CHARSTAUS 1
[
BOX 0 0 STATUS
PIC "tuto_screen03.dds" 1 1
OPEN UITUTOSCREENDLG1
DEST 0
NAVI 1
MSG "Now walk to the gate: click the ground ahead and follow the arrow"
SWITCH 0 3
]
}
' At the gate: the training done, as the message says; the world introduction comes again with its way out.
{
IFSWITCH 0 3
IFPOS 0
[
NAVI 0
PIC "tuto_screen04.dds" 1 1
OPEN UITUTOSCREENDLG1
OPEN UITUTOKAVELWORLD
MSG "You reached the gate! Leave then OK takes you to the meadow"
SWITCH 0 4
]
}
