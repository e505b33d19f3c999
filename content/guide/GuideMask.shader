// Darkens everything but a hole: a circle of _Radius, or a _Width by _Height rectangle, around _Center.
// _Center and the sizes are in the mask's own local units, which are the root canvas's.
#pragma name Guide/GuideMask
#pragma depth off
uniform vec4 _Center = vec4(0.0, 0.0, 0.0, 0.0);
uniform float _Is_Circle = 0.0;
uniform float _Radius = 0.0;
uniform float _Width = 0.0;
uniform float _Height = 0.0;

#pragma fragment
vec4 Shade() {
  vec4 color = Albedo();
  vec2 d = vLocal.xy - _Center.xy;
  // How far outside the hole, in canvas units; a soft edge of a few units keeps it from looking cut out.
  float outside;
  if (_Is_Circle > 0.5) {
    outside = length(d) - _Radius;
  } else {
    vec2 e = abs(d) - vec2(_Width, _Height) * 0.5;
    outside = max(e.x, e.y);
  }
  float hole = (_Radius > 0.0 || _Width > 0.0) ? 1.0 - smoothstep(-3.0, 3.0, outside) : 0.0;
  return color * (1.0 - hole);
}
