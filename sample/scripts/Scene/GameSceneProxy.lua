-- A switch loads the loading scene (stage 1) and then its target (stage 2), and each of the two reports these.
return require("Common.Signal").ForHost{
  started = "SceneStartLoadEvent",         -- (stage, sceneName, target)
  progressed = "SceneLoadingEvent",        -- (stage, progress, sceneName, target)
  finished = "SceneLoadedCompleteEvent",   -- (stage, succeeded, sceneName, target)
  loadingShown = "LoadingUIEntranceEvent", -- (screenObject)
  loadingHidden = "LoadingUIDestoryEvent",
  interfaceDestroyed = "DestoryGameSceneInterface",
}
