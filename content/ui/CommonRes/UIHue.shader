// Turns the hue of an interface graphic by _Hue of a full turn, keeping its brightness and saturation.
#pragma name QxCommon/UI/UIHue
#pragma depth off
uniform float _Hue = 0.0;

#pragma fragment
vec4 Shade() {
  vec4 color = Albedo();
  // A turn about the grey axis of the YIQ space.
  const mat3 toYiq = mat3(0.299, 0.596, 0.211, 0.587, -0.274, -0.523, 0.114, -0.322, 0.312);
  const mat3 toRgb = mat3(1.0, 1.0, 1.0, 0.956, -0.272, -1.106, 0.621, -0.647, 1.703);
  vec3 yiq = toYiq * color.rgb;
  float angle = _Hue * 6.28318530718;
  float c = cos(angle);
  float s = sin(angle);
  yiq.yz = vec2(yiq.y * c - yiq.z * s, yiq.y * s + yiq.z * c);
  return vec4(clamp(toRgb * yiq, 0.0, color.a), color.a);
}
