' The sample tutorial, copied to bitmaps\interface4\tutorial\: the first room (room 191, tile 4-1) and
' one block that greets a new character. Lines starting with an apostrophe or a space are comments.
' The east gate of the first room: the mini map's arrow points at its middle (1104000, 314000).
@0
POS 1102000 312000 1106000 316000
' The greeting: a screen picture, the pointer at the menu bar's inventory button, the arrow to the
' gate and the world introduction, whose "Leave" button ends the tutorial; two seconds after the
' character has come in, so that the game screen has laid out its windows.
{
ALWAYS
[
WAIT 2000
OPEN UITUTOSCREENDLG1
PIC "tuto_screen01.dds" 1 1
BOX 0 1 INVENTORY
DEST 0
NAVI 1
OPEN UITUTOKAVELWORLD
MSG "Welcome, the gate lies to the east"
]
}
