NoteStack keeps your notes in stacks instead of scattering them across the
desktop. Each stack has a colour and a name; notes can be tagged, dragged
from one stack to another and found again with a quick search as you type.

Stacks dock to any edge of the screen, hide themselves until the mouse comes
near, and are saved the moment you stop typing. Reminders pop a note to the
front at the time you choose.
