// Shared game conventions live here.
