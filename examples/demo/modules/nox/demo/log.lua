-- One prefix for every line the game writes, so its lines stand out in the
-- engine console among the framework's own.
return function(fmt, ...)
  engine.Console.Log("game: " .. string.format(fmt, ...))
end
