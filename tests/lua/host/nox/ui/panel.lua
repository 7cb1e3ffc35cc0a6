-- A module the game's main module requires from the same group.
return {name = "panel from the archive"}
