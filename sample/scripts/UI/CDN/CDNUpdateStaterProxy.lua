-- What the updater asks of the scripts: its texts, and a sign that it is waiting for the network.

-- A key that is missing here gets the client's built-in text.
local TEXTS = {
  System_CDN_DialogTitle = "Update",
  System_CDN_NetOut = "The update server cannot be reached. Please check your network",
  System_CDN_MobileNetworkDownload = "This update has {0}, and you are on mobile data. Download it now?",
  System_CDN_DiskNotEnough = "The update needs {0} of free storage. Please make room and try again.",
}

function GetLanguageValueByName(tableID, key) return TEXTS[key] or key end

return require("Common.Signal").ForHost{
  started = "StartUpdateOnEvent",
  ended = "EndUpdateOnEvent",
  waitingShown = "CDNShowUIWaiting",
  waitingHidden = "CDNHideUIWaiting",
}
