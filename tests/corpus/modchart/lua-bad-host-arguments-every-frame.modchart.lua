-- A function where a host function takes a number, every frame: each call
-- converts the argument the bridge cannot carry.
function update(elapsed)
  setActorX(function() end, 'dad')
  setActorAlpha({print}, 'dad')
end
