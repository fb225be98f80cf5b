-- The minimap and the compass strip on the HUD, and the big map behind the M key: the host marks the units that
-- are registered here, and these functions colour the markers it hands over.
local Backdrop = require("UI.Backdrop")
local UI = require("UI.LuaUIInitializer")
local events = require("Arena.UnitEventProxy")

local Markers = {}

local PLAYER, OTHER, MONSTER = 1, 2, 3  -- Map ids: the kinds of icon.
local MINIMAP_REACH = 85                -- Metres from the player to the minimap's edge.
local CIRCLE, CHEVRON = "GUI/Shapes/Circle", "GUI/Shapes/Chevron"
-- Icons come at the size of their pictures: 256 pixels for the circle, 96 for the chevron.
local DOT, ARROW = 16 / 256, 30 / 96

local CAMP, CAMP_SIGN = Vector3.New(3078, 12, 4372), "1"  -- Where the player's camp stands, and its sign.
local NORTH_SHORE = 5800  -- Metres north, in server coordinates.

local bigMap, stopKeys, unblur  -- unblur: what clears the blur behind the open big map.
local hudGroup                  -- Fades the HUD out while the big map is open, which fills the screen.

local function StyleMiniMap(markers)
  for i = 0, markers.Count - 1 do
    local marker = markers[i]
    local own = marker.MapID == PLAYER
    marker:UnitStyle(false, true, own and ARROW or DOT, own and CHEVRON or CIRCLE, false, 1)
  end
end

local function StyleCompass(markers)
  for i = 0, markers.Count - 1 do markers[i]:UnitStyle(false, true, 14 / 256, CIRCLE, false, 1) end
end

local function StyleBigMap(markers)
  for i = 0, markers.Count - 1 do
    local marker = markers[i]
    local own = marker.MapID == PLAYER
    local scale = own and ARROW or DOT * 1.2
    marker:UnitStyle(own and CHEVRON or CIRCLE, false, scale, scale, -1, -1)
  end
end

-- Called once the HUD is open.
function Markers.Attach(hud)
  MapUnitController.InitUnitController(50, 3)
  MapUnitController.InitMiniMapData(StyleMiniMap, StyleMiniMap, StyleMiniMap, hud:Find("Top/MiniMap/Markers/Marker"),
    MINIMAP_REACH, MINIMAP_REACH)
  MapUnitController.InitCompassData(hud:Find("Compass/Marker"), StyleCompass)
  hud:Find("Top/MiniMap"):GetComponent(MapController):Init()
  local clock = hud:Find("Top/MiniMap/Clock")
  local time = clock:GetComponent(MapTimeController)
  time:Init(clock:Find("Hour"):GetComponent(UiText), clock:Find("Minute"):GetComponent(UiText), clock:Find("Sun"),
    clock:Find("Moon"))
  time:SetAreaStartAndEndTime(6, 18, 20, 4)
  time:AddTimeTypeChangeCallBack(function(area)
    if area == E_AreaTime.AreaNight then LuaLog.Info("Night falls on the island") end
    if area == E_AreaTime.AreaDay then LuaLog.Info("Day breaks on the island") end
  end)
  -- The camp: on the compass and the maps, and pointed at from the edge of the screen until he is there.
  MapUnitController.OnSignCreate(CAMP_SIGN, CAMP, 4, true, true, true, true, -1, 1000, false)
  local pointer = hud:Find("Pointers/Camp")
  local sign = pointer:GetComponent(ArenaSceneSignComponent)
  sign:OnInitArenaSceneSign(hud:GetComponent(UiRect), 1080, 1920)
  sign:SetBindShowMinDis(6, pointer:Find("Distance"):GetComponent(UiText), function() pointer:SetActive(false) end)
  sign:BindArenaSceneSignByPos(CAMP, 2.5, "camp")
  local heading = hud:Find("Top/MiniMap/Heading")
  local navigation = heading:Find("Pointer"):GetComponent(ArenaSceneNavigationComponent)
  navigation:BindNavigation(NavigationEnum.NavigationNorth, 10)
  local left = heading:Find("Left")
  navigation:SetTargetPosValue(NORTH_SHORE, left:GetComponent(UiText), left:GetComponent(UiGroup), function(state)
    if state == 1 then LuaLog.Info("On the north shore") end
  end)
  hudGroup = hud:GetComponent(UiGroup) or hud:AddComponent(UiGroup)
  stopKeys = events.mapKey:Connect(function() Markers.ToggleBigMap() end)
end

function Markers.Detach()
  if stopKeys then stopKeys() end
  if unblur then unblur() end
  unblur = nil
  stopKeys = nil
  hudGroup = nil
  if IsAlive(bigMap) then bigMap:Destroy() end
  bigMap = nil
  MapUnitController.Clear()
end

function Markers.ToggleBigMap()
  if IsAlive(bigMap) then
    bigMap:SetActive(not bigMap.activeSelf)
  else
    bigMap = UI.Open("BigMap")
    -- The map shows the whole island, about 11 km across: at the fog's usual 256 texels a revealed block of
    -- 156 m is three of them, which the blur leaves under the fog.
    if FOWManager.Manager then FOWManager.Manager.Resolution = 1024 end
    local view = bigMap:GetComponent(BigMapView)
    MapUnitController.InitBigMapData(StyleBigMap, StyleBigMap, StyleBigMap, nil,
      bigMap:Find("Window/Markers/Units/UnitMarker"), bigMap:Find("Window/Markers/Signs/SignMarker"),
      bigMap:Find("Window/Markers/Signs/PreSignMarker"), view)
    -- It opens zoomed in as far as it goes, and shows the fog of war from 1% of the zoom on.
    view:Init(nil, function(world)
      bigMap:Find("Where"):GetComponent(UiText).text = MapController.GetMapAreaDes(world)
    end, nil, 0, 0, 100, 1)
  end
  if bigMap.activeSelf then bigMap:GetComponent(BigMapView):ResetMapPos() end
  -- The world behind the map is blurred while it is open.
  if bigMap.activeSelf and not unblur then unblur = Backdrop.Push() end
  if IsAlive(hudGroup) then hudGroup.alpha = bigMap.activeSelf and 0 or 1 end
  if not bigMap.activeSelf and unblur then
    unblur()
    unblur = nil
  end
end

-- Units: the local player, other players and monsters. Only the other players are on the compass too, whose strip
-- would be lost under the creatures of a wood; those are on the minimap when near.
function Markers.Add(unit)
  local kind = unit.UnitType
  local mapId = kind == UnitTypeDefine.LocalCharacter and PLAYER or kind == UnitTypeDefine.WorldUnit and MONSTER or OTHER
  MapUnitController.OnUnitCreate(unit, unit.Guid, mapId, true, mapId == OTHER, false, true, -1, 1000)
end

function Markers.Remove(unit)
  if unit then MapUnitController.OnUnitDestroy(unit.Guid) end
end

return Markers
