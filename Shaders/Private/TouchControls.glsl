// Draws one touch control over the finished picture, in premultiplied alpha. The pass covers only the control's box.

uniform vec2 Centre;      // In target pixels.
uniform float Radius;     // In pixels.
uniform uint Kind;        // What the control is: see the constants below.
uniform uint Held;        // The d-pad's directions (up, right, down, left from bit 0); else nonzero while touched.
uniform vec2 Knob;        // The stick's knob, in radii of the stick.
uniform float KnobRadius; // The knob's radius, in radii of the stick.
uniform float Opacity;

out vec4 OutColor;

const uint DPad = 0u;
const uint Triangle = 1u;
const uint Circle = 2u;
const uint Cross = 3u;
const uint Square = 4u;
const uint L1 = 5u;
const uint L2 = 6u;
const uint R1 = 7u;
const uint R2 = 8u;
const uint Select = 9u;
const uint Stick = 11u;

const vec3 Base = vec3(0.08, 0.09, 0.11);
const vec3 Rim = vec3(0.78, 0.8, 0.84);
const vec3 Pressed = vec3(0.95, 0.96, 1.0);

// Coverage of a shape given its signed distance in radii; the edge is one pixel wide.
float Fill(float distance)
{
    return clamp(0.5 - distance * Radius, 0.0, 1.0);
}

float Ring(float distance, float width)
{
    return Fill(abs(distance) - width);
}

float Segment(vec2 p, vec2 a, vec2 b)
{
    vec2 pa = p - a;
    vec2 ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h);
}

float Box(vec2 p, vec2 halfSize, float rounding)
{
    vec2 q = abs(p) - halfSize + rounding;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - rounding;
}

float EquilateralTriangle(vec2 p, float size)
{
    const float k = sqrt(3.0);
    p.x = abs(p.x) - size;
    p.y = -p.y + size / k;
    if (p.x + k * p.y > 0.0)
        p = vec2(p.x - k * p.y, -k * p.x - p.y) / 2.0;
    p.x -= clamp(p.x, -2.0 * size, 0.0);
    return -length(p) * sign(p.y);
}

// The four shapes of the face buttons, as strokes in their own colours.
vec4 FaceSymbol(vec2 p, uint kind)
{
    const float stroke = 0.07;
    if (kind == Triangle)
        return vec4(0.35, 0.85, 0.7, Ring(EquilateralTriangle(p + vec2(0.0, 0.08), 0.46), stroke));
    if (kind == Circle)
        return vec4(0.95, 0.4, 0.42, Ring(length(p) - 0.4, stroke));
    if (kind == Cross) {
        float d = min(Segment(p, vec2(-0.36), vec2(0.36)), Segment(p, vec2(-0.36, 0.36), vec2(0.36, -0.36)));
        return vec4(0.5, 0.65, 1.0, Fill(d - stroke));
    }
    return vec4(0.95, 0.55, 0.85, Ring(Box(p, vec2(0.34), 0.02), stroke));
}

// "L" or "R" with a 1 or a 2, drawn as strokes.
float ShoulderLabel(vec2 p, bool right, bool second)
{
    vec2 letter = p + vec2(0.24, 0.0);
    float d = Segment(letter, vec2(-0.14, -0.3), vec2(-0.14, 0.3));
    if (right) {
        d = min(d, Segment(letter, vec2(-0.14, -0.3), vec2(0.04, -0.3)));
        d = min(d, abs(length(letter - vec2(0.04, -0.15)) - 0.15) + max(0.0, 0.04 - letter.x) * 4.0);
        d = min(d, Segment(letter, vec2(-0.14, 0.0), vec2(0.04, 0.0)));
        d = min(d, Segment(letter, vec2(0.0, 0.0), vec2(0.18, 0.3)));
    } else {
        d = min(d, Segment(letter, vec2(-0.14, 0.3), vec2(0.14, 0.3)));
    }
    vec2 digit = p - vec2(0.26, 0.0);
    if (second) {
        d = min(d, abs(length(digit - vec2(0.0, -0.12)) - 0.15) + max(0.0, digit.y + 0.12) * 4.0);
        d = min(d, Segment(digit, vec2(0.14, -0.08), vec2(-0.15, 0.3)));
        d = min(d, Segment(digit, vec2(-0.15, 0.3), vec2(0.16, 0.3)));
    } else {
        d = min(d, Segment(digit, vec2(0.0, -0.3), vec2(0.0, 0.3)));
        d = min(d, Segment(digit, vec2(0.0, -0.3), vec2(-0.1, -0.2)));
    }
    return Fill(d - 0.055);
}

// The cross of the d-pad, each arm lit while its direction is held.
vec4 DPadShape(vec2 p)
{
    float arms = min(Box(p, vec2(0.24, 0.78), 0.08), Box(p, vec2(0.78, 0.24), 0.08));
    uint direction = abs(p.y) > abs(p.x) ? (p.y < 0.0 ? 0u : 2u) : (p.x > 0.0 ? 1u : 3u);
    bool lit = ((Held >> direction) & 1u) != 0u && max(abs(p.x), abs(p.y)) > 0.24;
    vec3 colour = lit ? Pressed : vec3(0.3, 0.32, 0.36);
    vec2 tip = direction == 0u ? vec2(0.0, -0.56) : direction == 1u ? vec2(0.56, 0.0)
             : direction == 2u ? vec2(0.0, 0.56) : vec2(-0.56, 0.0);
    vec2 along = normalize(tip);
    vec2 local = vec2(dot(p - tip, vec2(along.y, -along.x)), dot(p - tip, along));
    float arrow = EquilateralTriangle(vec2(local.x, -local.y), 0.09);
    vec4 shape = vec4(colour, Fill(arms));
    shape.rgb = mix(shape.rgb, lit ? Base : Rim, Fill(arrow));
    return shape;
}

// Lays `top` (straight alpha) over `under` (premultiplied).
vec4 Over(vec4 under, vec4 top)
{
    return vec4(top.rgb * top.a, top.a) + under * (1.0 - top.a);
}

void MainPS()
{
    vec2 p = (gl_FragCoord.xy - Centre) / Radius;
    float disc = length(p) - 1.0;
    bool held = Held != 0u;
    vec4 colour = vec4(0.0);

    if (Kind == Stick) {
        colour = Over(colour, vec4(Base, 0.45 * Fill(disc)));
        colour = Over(colour, vec4(Rim, 0.8 * Ring(disc, 0.035)));
        vec2 knob = p - Knob;
        float knobEdge = length(knob) - KnobRadius;
        colour = Over(colour, vec4(held ? Pressed : Rim, 0.85 * Fill(knobEdge)));
        colour = Over(colour, vec4(Base, 0.5 * Ring(length(knob) - KnobRadius * 0.6, 0.02)));
    } else if (Kind == DPad) {
        colour = Over(colour, vec4(Base, 0.35 * Fill(disc)));
        colour = Over(colour, vec4(Rim, 0.5 * Ring(disc, 0.025)));
        colour = Over(colour, DPadShape(p));
    } else {
        colour = Over(colour, vec4(held ? Pressed * 0.55 : Base, 0.55 * Fill(disc)));
        colour = Over(colour, vec4(held ? Pressed : Rim, 0.85 * Ring(disc + 0.04, 0.045)));
        vec4 symbol;
        if (Kind >= Triangle && Kind <= Square)
            symbol = FaceSymbol(p, Kind);
        else if (Kind >= L1 && Kind <= R2)
            symbol = vec4(Rim, ShoulderLabel(p, Kind >= R1, Kind == L2 || Kind == R2));
        else if (Kind == Select)
            symbol = vec4(Rim, Fill(Box(p, vec2(0.42, 0.16), 0.14)));
        else
            symbol = vec4(Rim, Fill(EquilateralTriangle(vec2(p.y, -p.x - 0.06), 0.34)));
        if (held)
            symbol.rgb = mix(symbol.rgb, vec3(1.0), 0.5);
        colour = Over(colour, symbol);
    }
    OutColor = colour * Opacity;
}
