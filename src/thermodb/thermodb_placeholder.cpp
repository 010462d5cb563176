// Removed once the parser lands.
