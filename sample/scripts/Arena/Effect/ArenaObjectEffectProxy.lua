-- Building pieces ask for their level-up and removal effects here.
return require("Common.Signal").ForHost{
  requested = "ApplyEffectBySceneObj",  -- (object, effectId, position, eulerAngles, isClientPosition)
}
