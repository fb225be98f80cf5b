-- The way to the UI root, and the few helpers that every panel needs.
local UI = {}

-- Called by a scene's UIInitializer, with nil for both while there is no root.
function UIInitializerAwake(root, camera)
  UI.root, UI.camera = root, camera
end

function UIInitializerStart(root, camera)
  UI.root, UI.camera = root or UI.root, camera or UI.camera
end

-- The object under which panels go. The root is made if no scene has handed one over yet.
function UI.Canvas()
  if not IsAlive(UI.root) then
    UIRootManager.InitUIRoot()
    UI.root = UIRootManager.GetUIRoot()
  end
  return UI.root:Find("Camera/Canvas")
end

-- A new panel from "GUI/Template/<name>", in front of the others, or a widget under `parent`. It stays until it is
-- destroyed.
function UI.Open(name, parent)
  local template = LuaResourceLoader.LoadResourceSync(Template, "GUI/Template/" .. name, false,
    AutoInstanceClearType.ApplicationQuit, ResourceLoadPriority.Priority_Auto)
  local panel = template:Instantiate(parent or UI.Canvas())
  panel.name = name
  return panel
end

-- The component of a class on the panel's descendant at a path.
function UI.Part(panel, path, class)
  local object = assert(panel:Find(path), "no widget at " .. path)
  return object:GetComponent(class)
end

return UI
