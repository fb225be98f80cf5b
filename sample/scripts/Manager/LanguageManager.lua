-- The launcher is told which language the player reads. The sample has only one.
local ENGLISH = 10

function GetCurrentLanguageID() return ENGLISH end
