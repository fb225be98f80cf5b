-- The entry of the login kernel, a second script state. The sample signs in from the main one, and leaves this idle.

function LoginLuaKernelEntrance() end

function LoginLuaKernelEntranceGC() collectgarbage() end
