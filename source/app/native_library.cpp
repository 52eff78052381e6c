// The game's shared library: the whole game archive is linked in, so the
// natives the app's Java side calls are exported from here.
