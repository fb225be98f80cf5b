-- What the player does at a workbench. `bench` is the guid of the workbench's unit.
return require("Common.Signal").ForHost{
  approached = "WorkbenchShowUI",              -- (bench, metadataId, object)
  left = "WorkbenchHideUI",                    -- (bench)
  entered = "WorkbenchEnterSuccess",           -- (bench)
  exited = "WorkbenchExit",                    -- (systemId)
  cameraLeaving = "WorkbenchHideTip",          -- (cameraId)
  cameraArrived = "WorkbenchOnEvent",          -- (bench, metadataId, cameraId)
  boxTouched = "WorkbenchGetOrder",            -- (bench)
  bookTouched = "WorkbenchFormulaUI",          -- (bench, metadataId)
  boxLoaded = "WorkbenchLoadBoxCallback",      -- (bench, boxObject or nil)
  animatedPartLoaded = "WorkbenchAudioTemplate",  -- (bench, object or nil)
  tagShown = "WorkbenchShowTag",               -- (bench, tagId, boxObject)
  tagHidden = "WorkbenchHideTag",              -- (bench, tagId)
}
