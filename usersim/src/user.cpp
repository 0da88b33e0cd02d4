// Placeholder until the scripted user is written.
