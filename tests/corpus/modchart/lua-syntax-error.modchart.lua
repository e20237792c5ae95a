function start(song)
  setActorX(100, "dad"
end
