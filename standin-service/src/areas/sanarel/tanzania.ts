// Tanzania's administrative geography: its zones, all 31 regions with the coordinates of their
// headquarters, and the main districts of each region.

export interface RegionSeed {
  name: string;
  latitude: number;
  longitude: number;
  districts: readonly string[];
}

export const TANZANIA: readonly { zone: string; regions: readonly RegionSeed[] }[] = [
  {
    zone: 'Northern',
    regions: [
      {
        name: 'Arusha',
        latitude: -3.3869,
        longitude: 36.683,
        districts: ['Arusha City', 'Arusha', 'Meru', 'Karatu', 'Monduli', 'Longido', 'Ngorongoro'],
      },
      {
        name: 'Kilimanjaro',
        latitude: -3.3348,
        longitude: 37.3404,
        districts: ['Moshi Municipal', 'Moshi', 'Hai', 'Siha', 'Rombo', 'Mwanga', 'Same'],
      },
      {
        name: 'Manyara',
        latitude: -4.2167,
        longitude: 35.75,
        districts: ['Babati Town', 'Babati', 'Hanang', 'Mbulu', 'Kiteto', 'Simanjiro'],
      },
      {
        name: 'Tanga',
        latitude: -5.0689,
        longitude: 39.0988,
        districts: [
          'Tanga City',
          'Muheza',
          'Pangani',
          'Korogwe',
          'Lushoto',
          'Handeni',
          'Kilindi',
          'Mkinga',
        ],
      },
    ],
  },
  {
    zone: 'Lake',
    regions: [
      {
        name: 'Mwanza',
        latitude: -2.5164,
        longitude: 32.9175,
        districts: ['Nyamagana', 'Ilemela', 'Magu', 'Kwimba', 'Sengerema', 'Ukerewe', 'Misungwi'],
      },
      {
        name: 'Kagera',
        latitude: -1.3317,
        longitude: 31.8122,
        districts: [
          'Bukoba Municipal',
          'Bukoba',
          'Muleba',
          'Karagwe',
          'Kyerwa',
          'Ngara',
          'Biharamulo',
          'Missenyi',
        ],
      },
      {
        name: 'Mara',
        latitude: -1.5,
        longitude: 33.8,
        districts: [
          'Musoma Municipal',
          'Musoma',
          'Tarime',
          'Serengeti',
          'Bunda',
          'Rorya',
          'Butiama',
        ],
      },
      {
        name: 'Geita',
        latitude: -2.8714,
        longitude: 32.2294,
        districts: ['Geita Town', 'Geita', 'Chato', 'Bukombe', 'Mbogwe', "Nyang'hwale"],
      },
      {
        name: 'Simiyu',
        latitude: -2.8,
        longitude: 33.98,
        districts: ['Bariadi', 'Busega', 'Itilima', 'Maswa', 'Meatu'],
      },
      {
        name: 'Shinyanga',
        latitude: -3.6619,
        longitude: 33.4232,
        districts: ['Shinyanga Municipal', 'Shinyanga', 'Kahama', 'Kishapu'],
      },
    ],
  },
  {
    zone: 'Western',
    regions: [
      {
        name: 'Kigoma',
        latitude: -4.8769,
        longitude: 29.6267,
        districts: ['Kigoma-Ujiji', 'Kigoma', 'Kasulu', 'Kibondo', 'Kakonko', 'Uvinza', 'Buhigwe'],
      },
      {
        name: 'Tabora',
        latitude: -5.0162,
        longitude: 32.8267,
        districts: ['Tabora Municipal', 'Uyui', 'Nzega', 'Igunga', 'Urambo', 'Sikonge', 'Kaliua'],
      },
      {
        name: 'Katavi',
        latitude: -6.3436,
        longitude: 31.0694,
        districts: ['Mpanda Municipal', 'Tanganyika', 'Mlele'],
      },
    ],
  },
  {
    zone: 'Central',
    regions: [
      {
        name: 'Dodoma',
        latitude: -6.163,
        longitude: 35.7516,
        districts: ['Dodoma City', 'Bahi', 'Chamwino', 'Chemba', 'Kondoa', 'Kongwa', 'Mpwapwa'],
      },
      {
        name: 'Singida',
        latitude: -4.8163,
        longitude: 34.7436,
        districts: ['Singida Municipal', 'Singida', 'Iramba', 'Manyoni', 'Ikungi', 'Mkalama'],
      },
    ],
  },
  {
    zone: 'Eastern',
    regions: [
      {
        name: 'Dar es Salaam',
        latitude: -6.7924,
        longitude: 39.2083,
        districts: ['Ilala', 'Kinondoni', 'Temeke', 'Ubungo', 'Kigamboni'],
      },
      {
        name: 'Pwani',
        latitude: -6.7667,
        longitude: 38.9167,
        districts: ['Kibaha', 'Bagamoyo', 'Kisarawe', 'Mkuranga', 'Rufiji', 'Mafia', 'Kibiti'],
      },
      {
        name: 'Morogoro',
        latitude: -6.821,
        longitude: 37.6612,
        districts: [
          'Morogoro Municipal',
          'Morogoro',
          'Kilosa',
          'Kilombero',
          'Ulanga',
          'Mvomero',
          'Gairo',
          'Malinyi',
        ],
      },
    ],
  },
  {
    zone: 'Southern',
    regions: [
      {
        name: 'Lindi',
        latitude: -9.9971,
        longitude: 39.7165,
        districts: ['Lindi Municipal', 'Kilwa', 'Liwale', 'Nachingwea', 'Ruangwa'],
      },
      {
        name: 'Mtwara',
        latitude: -10.2667,
        longitude: 40.1833,
        districts: ['Mtwara Municipal', 'Mtwara', 'Masasi', 'Nanyumbu', 'Newala', 'Tandahimba'],
      },
    ],
  },
  {
    zone: 'Southern Highlands',
    regions: [
      {
        name: 'Iringa',
        latitude: -7.77,
        longitude: 35.69,
        districts: ['Iringa Municipal', 'Iringa', 'Kilolo', 'Mufindi'],
      },
      {
        name: 'Njombe',
        latitude: -9.3333,
        longitude: 34.7667,
        districts: ['Njombe Town', 'Njombe', 'Ludewa', 'Makete', "Wanging'ombe"],
      },
      {
        name: 'Ruvuma',
        latitude: -10.6833,
        longitude: 35.65,
        districts: ['Songea Municipal', 'Songea', 'Mbinga', 'Namtumbo', 'Tunduru', 'Nyasa'],
      },
      {
        name: 'Mbeya',
        latitude: -8.9,
        longitude: 33.45,
        districts: ['Mbeya City', 'Mbeya', 'Chunya', 'Kyela', 'Mbarali', 'Rungwe', 'Busokelo'],
      },
      {
        name: 'Songwe',
        latitude: -9.1,
        longitude: 32.93,
        districts: ['Mbozi', 'Ileje', 'Momba', 'Songwe'],
      },
      {
        name: 'Rukwa',
        latitude: -7.9667,
        longitude: 31.6167,
        districts: ['Sumbawanga Municipal', 'Sumbawanga', 'Kalambo', 'Nkasi'],
      },
    ],
  },
  {
    zone: 'Zanzibar',
    regions: [
      {
        name: 'Kaskazini Unguja',
        latitude: -5.87,
        longitude: 39.25,
        districts: ['Kaskazini A', 'Kaskazini B'],
      },
      { name: 'Kusini Unguja', latitude: -6.13, longitude: 39.3, districts: ['Kati', 'Kusini'] },
      {
        name: 'Mjini Magharibi',
        latitude: -6.1659,
        longitude: 39.2026,
        districts: ['Mjini', 'Magharibi A', 'Magharibi B'],
      },
      {
        name: 'Kaskazini Pemba',
        latitude: -5.0567,
        longitude: 39.7281,
        districts: ['Wete', 'Micheweni'],
      },
      {
        name: 'Kusini Pemba',
        latitude: -5.2459,
        longitude: 39.7666,
        districts: ['Chake Chake', 'Mkoani'],
      },
    ],
  },
];
