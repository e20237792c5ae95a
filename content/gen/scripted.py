"""The scripted song: besides its tracks and charts (made from its row in
songs.SONGS like every song's), its song script assets/data/inkwell/modchart.lua,
the sign the script shows (assets/data/inkwell/inkSign.png, read by the
script's makeSprite from the song's data folder) and its background video
assets/videos/inkwell.webm (a small WebM of our own: drawn frame by frame
here, encoded by ffmpeg with VP8 and no sound).

The script uses every family of the song-script host functions where a
player sees it: the script sprite, the opponent's character, the background
video, the heads-up display and game cameras, health, the note lanes (the
strum arrows as actors), the rendered notes, the actors' motion and
animation, the window, and the tweens with their three eases.
"""
import math
import subprocess

import numpy as np

from . import draw, scenery

FOLDER = "inkwell"
SIGN = "inkSign"
VIDEO = "inkwell"
# The video: small in pixels and bytes; 16 s at 8 frames a second.
VIDEO_W, VIDEO_H, VIDEO_FPS, VIDEO_SECONDS = 128, 72, 8, 16
SIGN_W, SIGN_H = 420, 140

# The script, in beats of the song's 150 a minute (a beat is 0.4 s, a
# section of four beats 1.6 s; the song ends after beat 160).
MODCHART = r"""-- Inkwell's song script: the lanes, the cameras, the sign, the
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
"""


def sign(ctx):
    """A paper sign: the song's name between two arrows."""
    draw.rounded_rect(ctx, 6, 6, SIGN_W - 12, SIGN_H - 12, 22)
    draw.fill_stroke(ctx, draw.rgb("#f3ead2"), 6)
    draw.rounded_rect(ctx, 18, 18, SIGN_W - 36, SIGN_H - 36, 14)
    ctx.set_source_rgb(*draw.rgb("#3a2f6b"))
    ctx.set_line_width(3)
    ctx.stroke()
    scenery.arrow(ctx, 54, SIGN_H / 2, 52, "LEFT", draw.rgb("#c24bff"), line=3)
    scenery.arrow(ctx, SIGN_W - 54, SIGN_H / 2, 52, "RIGHT", draw.rgb("#f9393f"), line=3)
    draw.text(ctx, "INKWELL", SIGN_W / 2, SIGN_H / 2 + 16, 44, colour=draw.rgb("#1b1440"), outline=None,
              align="center", max_width=SIGN_W - 180)


def video_frames():
    """The frames as rgb24 bytes: ink rings that widen from four drops over a
    slowly turning gradient, the drops in the arrows' colours."""
    y, x = np.mgrid[0:VIDEO_H, 0:VIDEO_W].astype(np.float64)
    drops = [(0.2, 0.3, (194, 75, 255)), (0.45, 0.7, (0, 255, 255)), (0.7, 0.35, (18, 250, 5)),
             (0.88, 0.72, (249, 57, 63))]
    out = []
    count = VIDEO_FPS * VIDEO_SECONDS
    for f in range(count):
        t = f / VIDEO_FPS
        turn = 0.5 + 0.5 * np.sin(x / VIDEO_W * 3.0 + y / VIDEO_H * 2.0 + t * 0.8)
        img = np.empty((VIDEO_H, VIDEO_W, 3))
        img[..., 0] = 20 + 40 * turn
        img[..., 1] = 12 + 20 * (1 - turn)
        img[..., 2] = 60 + 70 * turn
        for k, (cx, cy, colour) in enumerate(drops):
            r = np.hypot(x - cx * VIDEO_W, y - cy * VIDEO_H)
            phase = (t * 1.2 + k * 0.37) % 2.0  # each drop rings every two seconds
            ring = np.exp(-((r - phase * 30.0) / 2.5) ** 2) * (1.0 - phase / 2.0)
            for c in range(3):
                img[..., c] = img[..., c] * (1 - ring) + colour[c] * ring
        # a beat marker: a bar that fills along the bottom every 0.4 s
        fill = int(((t / 0.4) % 1.0) * VIDEO_W)
        img[VIDEO_H - 4:, :fill] = (243, 234, 210)
        out.append(np.clip(np.rint(img), 0, 255).astype(np.uint8).tobytes())
    return b"".join(out)


def write_video(path):
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s",
                    "%dx%d" % (VIDEO_W, VIDEO_H), "-r", str(VIDEO_FPS), "-i", "-", "-c:v", "libvpx", "-b:v", "24k",
                    "-threads", "1", "-an", "-map_metadata", "-1", "-fflags", "+bitexact", "-flags:v", "+bitexact",
                    path], input=video_frames(), check=True)


def write_sign(path):
    surf = draw.surface(SIGN_W, SIGN_H)
    sign(draw.context(surf))
    surf.write_to_png(path)


def write_text(path, text):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def build(reg):
    reg.file("script", "default", "assets/data/%s/modchart.lua" % FOLDER, "ModchartState",
             lambda p: write_text(p, MODCHART), song="Inkwell")
    reg.file("scriptImage", "default", "assets/data/%s/%s.png" % (FOLDER, SIGN), "ModchartState makeSprite",
             write_sign, song="Inkwell")
    reg.file("video", "default", "assets/videos/%s.webm" % VIDEO, "ModchartState initBackgroundVideo",
             write_video, song="Inkwell")
