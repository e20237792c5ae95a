-- Inkwell's song script: the lanes, the cameras, the sign, the
-- video and the notes move with the song.

local sway = false  -- the opponent's notes sway (beats 48 to 80)
-- The game sets its cameras' angles from cameraAngle and camHudAngle every
-- frame: these ease towards their tilts.
local camTilt, hudTilt = 0, 0

local function each(from, to, f)
  for i = from, to do f(i) end
end

function start(song)
  makeSprite("inkSign", "sign", true)
  setActorX(60, "sign")
  setActorY(400, "sign")
  setActorAlpha(0, "sign")
  initBackgroundVideo("inkwell")
  -- a screen on the back wall, right of the girlfriend
  setVideoSpriteScale(3.5)
  setVideoSpritePos(840, 190)
end

function update(elapsed)
  local k = math.min(1, elapsed * 4)
  cameraAngle = cameraAngle + (camTilt - cameraAngle) * k
  camHudAngle = camHudAngle + (hudTilt - camHudAngle) * k
  if not sway then return end
  for i = 0, getRenderedNotes() - 1 do
    if not getRenderedNoteHit(i) and not isSustain(i) then
      local t = getRenderedNoteStrumtime(i)
      local y = defaultStrum0Y - 0.45 * (songPos - t) * scrollspeed
      setRenderedNotePos(getRenderedNoteCalcX(i) + 24 * math.sin(t / 150), y, i)
      setRenderedNoteAlpha(0.75, i)
      setRenderedNoteAngle(8 * math.sin(t / 150), i)
    end
  end
end

function beatHit(beat)
  if beat == 4 then
    tweenFadeIn("sign", 1, 0.8)
    tweenPosOut("sign", 80, 420, 1.6, "sign")
  elseif beat == 8 then
    camTilt = 2
  elseif beat == 16 then
    pauseVideo()
    -- the player's lanes spread and spin once
    each(4, 7, function(n)
      tweenPosXAngleOut(tostring(n), _G["defaultStrum" .. n .. "X"] + (n - 5.5) * 40, 360, 1.2, "lanes")
    end)
  elseif beat == 20 then
    resumeVideo()
  elseif beat == 24 then
    hudTilt = -3
  elseif beat == 28 then
    restartVideo()
    setVideoSpritePos(getVideoSpriteX(), getVideoSpriteY() + 10)
  elseif beat == 32 then
    hudTilt = 0
    changeDadCharacter("spooky")
  elseif beat == 40 then
    -- the opponent's lanes rise and tilt
    each(0, 3, function(n)
      tweenPosYAngle(tostring(n), _G["defaultStrum" .. n .. "Y"] + 30, -10, 0.8, "lanes")
    end)
  elseif beat == 48 then
    sway = true
  elseif beat == 56 then
    setHealth(1.2)
    tweenCameraZoomOut(cameraZoom + 0.1, 0.8, "camera")
  elseif beat == 64 then
    playActorAnimation("dad", "singUP", true, false)
    setActorFlipX(true, "sign")
    setActorScale(0.9, "sign")
  elseif beat == 72 then
    setActorVelocityX(60, "sign")
    setActorDragX(20, "sign")
  elseif beat == 80 then
    sway = false
    setActorVelocityX(0, "sign")
    tweenPos("sign", 80, 420, 0.8, "sign")
  elseif beat == 88 then
    setHudPosition(0, 12)
    tweenHudPosOut(0, 0, 0.8, "hud")
  elseif beat == 92 then
    setCamZoom(cameraZoom + 0.08)
  elseif beat == 96 then
    setWindowPos(getWindowX() + 6, getWindowY())
  elseif beat == 97 then
    setWindowPos(getWindowX() - 6, getWindowY())
  elseif beat == 104 then
    tweenCameraPosIn(getCameraX(), getCameraY() + 8, 0.4, "camera")
    tweenHudZoom(1.04, 0.4, "hud")
  elseif beat == 106 then
    tweenCameraPosOut(0, 0, 0.4, "camera")
    tweenHudZoomIn(1, 0.4, "hud")
  elseif beat == 120 then
    -- every lane home again
    each(0, 7, function(n)
      tweenPos(tostring(n), _G["defaultStrum" .. n .. "X"], _G["defaultStrum" .. n .. "Y"], 0.8, "lanes")
      setActorAngle(0, tostring(n))
    end)
  elseif beat == 136 then
    tweenFadeOut("sign", 0, 1.2, "signGone")
  elseif beat == 144 then
    camTilt = 0
  end
end

function signGone(name)
  destroySprite("sign")
end
