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
})

-- A dropped unit starts _HeightOffset metres up with the upward speed _JumpSpeed, and _FallingSpeed is its gravity.
Define("WorldUnitClientData", {
  _ModelPathType = 0, _UnitDeathEffect = 0, _CollisionDetection = 0, _IfCollider = 1, _IfPunchPain = 0, _Scale = 1,
  _HittedEffectID = 0, _DeathEffect = 0, _Prop = {}, _HeightOffset = 0, _JumpSpeed = 0, _FallingSpeed = 0,
}, {
  [1001] = {_Id = 1001, _Name = "Boar", _Model = "Figures/Boar/Boar", _InteractiveShow = 1},
  [2001] = {_Id = 2001, _Name = "Logs", _Model = "Items/Logs", _InteractiveShow = 2,
            _HeightOffset = 1, _JumpSpeed = 1.5, _FallingSpeed = 10},
})

Define("WorldUnitClientInteractiveShow", {
  _DetectionPosition = 0, _DetectOffset = 0, _IsMap = 0, _IsBigMap = 0, _MapID = 0, _NameBarPosition = 0,
  _NameBarOffset_V = 0, _NameBarOffset_H = 0, _NameSize = 0, _AshTime = 0, _HPBarStyle = 0,
  _HPBarPosition = 0, _HPBarOffset_V = 0, _HPBarOffset_H = 0, _SpecialAnimType = 0, _MonsterTypeIcon = "",
  _DistanceBloodStrip = 0,
}, {
  [1] = {_Id = 1, _DetectionType = 1},  -- Creatures.
  [2] = {_Id = 2, _DetectionType = 2},  -- Things to pick up.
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
})

-- What a foot leaves behind, by the material of the ground.
Define("PreformEffect", {_Edition = ""}, {
  [1] = {_BodyEquipID = 1, _DefaultEffectName = "Dust", _SurfaceEffect = {[502] = {SurfaceID = 502, EffectName = "Splash"}}},
})
