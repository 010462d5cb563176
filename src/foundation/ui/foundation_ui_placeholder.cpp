// Removed once screen_info lands.
