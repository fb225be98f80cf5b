-- What the player taps in the scene that is shown during a long update.
return require("Common.Signal").ForHost{
  roleTapped = "HideAnimation",
  roleReached = "SceneSwitch",  -- (stage)
}
