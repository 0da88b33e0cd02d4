// Placeholder: the rest of the GUI class library stand-in follows.
