-- The game tables. The host reads a row by its id, and wants every column of the table's record in it; columns that
-- most rows share come from the defaults.
TableData = {}

local function Define(name, defaults, rows)
  local metatable = {__index = defaults}
  for _, row in pairs(rows) do setmetatable(row, metatable) end
  TableData[name] = rows
end

Define("WorldUnit", {_Group = 0, _IfClientDown = 0, _AIUnitID = 0, _TaskControl = 0, _TaskShow = {}, _Interactive = {}, _Type = {}}, {
  [1001] = {_Id = 1001, _WorldObjectClientDataID = 1001},
  [2001] = {_Id = 2001, _WorldObjectClientDataID = 2001},
  [3001] = {_Id = 3001, _WorldObjectClientDataID = 0},  -- The pine that can be felled; the map gives its looks.
  -- _Type names a unit's components by kind, 4 for a bonfire and 5 for a workbench, whose DateId is its WorkBenchUnit.
  [4001] = {_Id = 4001, _WorldObjectClientDataID = 4001, _Type = {[4] = {ID = 4, DateId = 0}}},
  [4002] = {_Id = 4002, _WorldObjectClientDataID = 4002, _Type = {[5] = {ID = 5, DateId = 1}}},
  [4003] = {_Id = 4003, _WorldObjectClientDataID = 4003},
})

-- The world unit that each item of the map's massed instances stands for, by the item's id.
Define("SceneResources", {_Edition = "", _ServerUsing = 0}, {
  [3001] = {_Id = 3001, _WorldUnitID = 3001, _ServerUsing = 1},  -- The pines.
})

-- A dropped unit starts _HeightOffset metres up with the upward speed _JumpSpeed, and _FallingSpeed is its gravity.
Define("WorldUnitClientData", {
  _ModelPathType = 0, _UnitDeathEffect = 0, _CollisionDetection = 0, _IfCollider = 1, _IfPunchPain = 0, _Scale = 1,
  _HittedEffectID = 0, _DeathEffect = 0, _Prop = {}, _HeightOffset = 0, _JumpSpeed = 0, _FallingSpeed = 0,
}, {
  [1001] = {_Id = 1001, _Name = "Boar", _Model = "Figures/Boar/Boar", _InteractiveShow = 1},
  [2001] = {_Id = 2001, _Name = "Logs", _Model = "Items/Logs", _InteractiveShow = 2,
            _HeightOffset = 1, _JumpSpeed = 1.5, _FallingSpeed = 10},
  [4001] = {_Id = 4001, _Name = "Bonfire", _Model = "Items/Bonfire", _InteractiveShow = 0},
  [4002] = {_Id = 4002, _Name = "Workbench", _Model = "Items/Workbench", _InteractiveShow = 0},
  [4003] = {_Id = 4003, _Name = "Chest", _Model = "Items/Chest", _InteractiveShow = 3},
})

-- A workbench shows its order panel within _OpenOrderPanel metres of the camera and hides it from _CloseOrderPanel
-- on; its finished orders are collected within _AwarBoxClickRange. The parts of its model are known by the names in
-- _AwardboxRoot and _DrawingBookRoot. _WorkType 2 is a clothing bench, and _CarmeraId its first view.
Define("WorkBenchUnit", {
  _Edition = "", _ItemID = 0, _DrawingDisplayType = 0, _BenchType = 0, _PlunderControl = 0, _UISize = 0, _Level = 1,
  _NextID = 0, _UpgradeItemID = "", _BlueDesignLevel = 0, _InitQueueCount = 1, _QueuePayType = 0, _QueuePayID = 0,
  _UnlockQueueCount = 0, _InitWorkThreadCount = 1, _ThreadPayType = 0, _ThreadPayID = 0, _UnlockThread = 0,
  _LifeType = 0, _WorkTime = 0, _LegacyTime = 0, _WordLimit = 0, _FuelType = 0, _FuelID = 0, _FuelConsume = 0,
  _ExitUIRoot = "", _OrderUIRoot = "", _BoxState = {}, _DrawingLabelID = {},
}, {
  [1] = {_id = 1, _WorkType = 2, _OpenOrderPanel = 5, _CloseOrderPanel = 8, _CarmeraId = 1, _AwarBoxClickRange = 4,
         _AwardboxRoot = "AwardBox", _DrawingBookRoot = "DrawingBook"},
})

-- The views of a workbench: the flight to each, and its neighbours by the direction of a swipe.
Define("WorkBenchCarmera", {_Edition = "", _SystemType = 0, _ResetSysName = 0, _SystemName = "", _EndID = 0,
                            _UpID = 0, _DownID = 0, _LeftID = 0, _RightID = 0}, {
  [1] = {_ID = 1, _AnimiID = 1, _LeftID = 2, _RightID = 3},
  [2] = {_ID = 2, _AnimiID = 2, _RightID = 1},
  [3] = {_ID = 3, _AnimiID = 3, _LeftID = 1},
})

-- Camera flights towards a node of the selected model, looking at another; times in milliseconds.
Define("CarmeraAnimition", {_Edition = "", _StartSpeed = 0, _AccelerateSpeed = 0, _ElapsedTime = 1000, _DelayTime = 0,
                            _CameraRotateMaxSpeed = 0, _NextStepID = 0}, {
  [1] = {_ID = 1, _TargetName = "CameraFront", _LookAtName = "LookFront"},
  [2] = {_ID = 2, _TargetName = "CameraBook", _LookAtName = "LookBook"},
  [3] = {_ID = 3, _TargetName = "CameraBox", _LookAtName = "LookBox"},
})

Define("WorldUnitClientInteractiveShow", {
  _DetectionPosition = 0, _DetectOffset = 0, _IsMap = 0, _IsBigMap = 0, _MapID = 0, _NameBarPosition = 0,
  _NameBarOffset_V = 0, _NameBarOffset_H = 0, _NameSize = 0, _AshTime = 0, _HPBarStyle = 0,
  _HPBarPosition = 0, _HPBarOffset_V = 0, _HPBarOffset_H = 0, _SpecialAnimType = 0, _MonsterTypeIcon = "",
  _DistanceBloodStrip = 0,
}, {
  [1] = {_Id = 1, _DetectionType = 1},  -- Creatures.
  [2] = {_Id = 2, _DetectionType = 2},  -- Things to pick up.
  [3] = {_Id = 3, _DetectionType = 4},  -- Containers. Doors, which are no units, are of type 3.
})

-- Clips, state behaviours and the island's tiles name their sounds by these ids.
Define("Audio", {_Edition = "", _AudioBank = "World"}, {
  [1] = {_Id = 1, _AudioEventName = "Footstep"},
  [2] = {_Id = 2, _AudioEventName = "Swing"},
  [3] = {_Id = 3, _AudioEventName = "Stroke"},
  [4] = {_Id = 4, _AudioEventName = "Landing"},
  [11] = {_Id = 11, _AudioEventName = "Grunt"},
  [12] = {_Id = 12, _AudioEventName = "Squeal"},
  [21] = {_Id = 21, _AudioEventName = "Crickets"},
  [22] = {_Id = 22, _AudioEventName = "Birds"},
  [31] = {_Id = 31, _AudioEventName = "Horn"},
  [41] = {_Id = 41, _AudioEventName = "Crackle"},
})

-- What a foot leaves behind, by the material of the ground.
Define("PreformEffect", {_Edition = ""}, {
  [1] = {_BodyEquipID = 1, _DefaultEffectName = "Dust", _SurfaceEffect = {[502] = {SurfaceID = 502, EffectName = "Splash"}}},
})

-- The kinds of building piece of the shelter by the landing place (Game/Homestead.lua): 1 a foundation, 2 a wall,
-- 3 a doorway; and 4 the territory stone that the player may build (Building/Construction.lua). A piece kind names
-- its piece-info row, whose door properties name its door unit; below 1 it has no door.
Define("Build", {
  _Edition = "", _ItemID = 0, _PreformFile = "", _Type = 0, _SystemType = 1, _IfInTerritory = 0, _IfPutInWater = 0,
  _IfItemOn = 0, _IfNeedAgeing = 0, _ModularNum = 0, _LineType = 0, _OpenDoor = 0, _CloseDoor = 0, _SocketArr = {},
}, {
  [1] = {_ID = 1, _PieceInfoID = 1},
  [2] = {_ID = 2, _PieceInfoID = 2},
  [3] = {_ID = 3, _PieceInfoID = 3},
  [4] = {_ID = 4, _PieceInfoID = 4, _SystemType = 2},
})

Define("BuildPieceInfo", {
  _Edition = "", _RequireSocket = 0, _GroundUpperHeight = 1, _BuildDistance = 9, _Accurate = 1, _DoorProperties = 0,
  _PreviewOffsetX = 0, _PreviewOffsetY = 0, _PreviewOffsetZ = 0, _PreviewRotateX = 0, _PreviewRotateY = 0,
  _PreviewRotateZ = 0, _BoundCenterX = 0, _BoundCenterY = 0, _BoundCenterZ = 0, _BoundExtentX = 0, _BoundExtentY = 0,
  _BoundExtentZ = 0, _CollisionClippingX = 0.75, _CollisionClippingY = 1, _CollisionClippingZ = 0.75,
  _RotationAxisX = 0, _RotationAxisY = 90, _RotationAxisZ = 0, _EditorScaleX = 1.005, _EditorScaleY = 1.005,
  _EditorScaleZ = 1.005, _BuildSubLayer = 1, _DefaultForce = 0, _InheritParentForce = 0, _VerticalForceOverlay = 1,
  _VerticalForceAttenuation = 0.7, _HorizontalForceAttenuation = 0.1, _HorizontalForceTransmitMaxStep = 2,
  _PlacementForceLowerLimit = 5, _IfDisplay = 1, _UpType = {},
}, {
  [1] = {_ID = 1, _BoundCenterY = 0.15, _BoundExtentX = 1, _BoundExtentY = 0.15, _BoundExtentZ = 1, _DefaultForce = 10},
  [2] = {_ID = 2, _BoundCenterY = 1, _BoundExtentX = 1, _BoundExtentY = 1, _BoundExtentZ = 0.1},
  [3] = {_ID = 3, _BoundCenterY = 1, _BoundExtentX = 1, _BoundExtentY = 1, _BoundExtentZ = 0.1, _DoorProperties = 1},
  [4] = {_ID = 4, _BoundCenterY = 1, _BoundExtentX = 0.3, _BoundExtentY = 1, _BoundExtentZ = 0.3, _DefaultForce = 10},
})

-- The points of a door piece's model by which the player uses it: the object's name, the point's id and its
-- interaction detection type (3 for doors).
Define("DoorUnit", {_DefaultState = 0}, {
  [1] = {_Id = 1, _Item = {{ID = "Handle", PointPosition = 1, PointType = 3}}},
})
