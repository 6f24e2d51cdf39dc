// Subsystem library; filled in as the subsystem is built.
namespace velmora_canvas_lib {}
